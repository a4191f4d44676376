/*
 * Stores texture pixels on the CPU, fills them late when painters were given, and converts them to
 * and from PNG. CreatePainted queues parts, and PaintNow runs them under a mutex when pixels are
 * first needed. The methods that read or write existing pixels therefore call EnsurePainted before
 * touching pixels_, which may still be empty. A process-wide observer list, with a lock of its
 * own, is told the id of each texture destroyed.
 */
#include "kiln/render/texture.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace kiln {

namespace {

// Relaxed increments are enough because ids need only be distinct; they order no other memory.
std::atomic<std::uint64_t> g_nextTextureId{1};

struct ObserverList {
    std::mutex mutex;
    std::vector<Texture::Observer*> observers;
};

// Never destroyed: textures held by other statics (the asset database) go
// away at exit after this list would have, and still tell it.
ObserverList& Observers() {
    static ObserverList* list = new ObserverList;
    return *list;
}

int ClampSize(int v) {
    return std::clamp(v, 1, Texture::kMaxSize);
}

// In a row of 4, index -1 becomes 3 with Repeat and 0 with Clamp. The correction is needed because
// % keeps the sign of a negative v.
int Wrap(int v, int size, WrapMode mode) {
    if (mode == WrapMode::Repeat) {
        const int m = v % size;
        return m < 0 ? m + size : m;
    }
    return std::clamp(v, 0, size - 1);
}

std::uint8_t ToByte(float v) {
    const float s = Clamp01(v) * 255.0f;
    // Rounding half away from zero without the library call: a float plus
    // one half is exact in double, so truncating it rounds as lround does.
    if (s >= 0.0f) {
        const double halfUp = static_cast<double>(s) + 0.5;
        return static_cast<std::uint8_t>(static_cast<int>(halfUp));
    }
    return static_cast<std::uint8_t>(std::lround(s));
}

}  // namespace

Color32 Color32::From(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// {0, 0, 4, 4} and {2, 1, 4, 4} give {2, 1, 2, 3}. Rectangles that merely share an edge count as
// disjoint. An empty result keeps its computed corner, so test it with empty() rather than
// comparing it with a default IntRect.
IntRect IntRect::Intersect(const IntRect& o) const {
    const int x0 = std::max(x, o.x);
    const int y0 = std::max(y, o.y);
    const int x1 = std::min(xMax(), o.xMax());
    const int y1 = std::min(yMax(), o.yMax());
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Texture::Texture(int width, int height, Color32 fill)
    : width_(ClampSize(width)),
      height_(ClampSize(height)),
      id_(g_nextTextureId.fetch_add(1, std::memory_order_relaxed)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

// Leaves pixels_ empty while painted_ still says true, so CreatePainted must either queue parts
// and clear the flag or allocate the pixels itself.
Texture::Texture(int width, int height, Unallocated)
    : width_(ClampSize(width)),
      height_(ClampSize(height)),
      id_(g_nextTextureId.fetch_add(1, std::memory_order_relaxed)) {}

// Callbacks run with the list locked, so once RemoveObserver has returned, none is still running
// for that observer. For the same reason a callback must not add or remove observers or destroy
// another texture.
Texture::~Texture() {
    ObserverList& list = Observers();
    std::lock_guard lock(list.mutex);
    for (Observer* o : list.observers) o->OnTextureDestroyed(id_);
}

IntRect SampledTexels(const Texture& texture, double x0, double y0, double x1, double y1) {
    constexpr int kSpare = 2;
    // Rounds outward before adding the spare texels: a span from 3.2 to 5.5 covers 1 up to 8,
    // exclusive, before clipping to the texture.
    const int left = static_cast<int>(std::floor(x0)) - kSpare;
    const int bottom = static_cast<int>(std::floor(y0)) - kSpare;
    const int right = static_cast<int>(std::ceil(x1)) + kSpare;
    const int top = static_cast<int>(std::ceil(y1)) + kSpare;
    return IntRect{left, bottom, right - left, top - bottom}.Intersect(
        {0, 0, texture.width(), texture.height()});
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name, Color32 fill) {
    auto t = std::make_shared<Texture>(width, height, fill);
    t->SetName(std::move(name));
    return t;
}

// One shared row as long as the widest texture allowed, so it serves any width.
const Color32* Texture::ClearRow() {
    static const std::vector<Color32> clear(kMaxSize);
    return clear.data();
}

std::shared_ptr<Texture> Texture::CreatePainted(int width, int height, std::string name,
                                                std::vector<PaintedPart> parts) {
    auto t = std::make_shared<Texture>(width, height, Unallocated{});
    t->SetName(std::move(name));
    // Intersect returns a part unchanged only if it lies wholly inside. In a texture 8 wide, a
    // part at x 6 with width 4 is cut to 2, no longer matches, and is dropped.
    const IntRect whole{0, 0, t->width_, t->height_};
    for (PaintedPart& part : parts) {
        // A part reaching outside would paint past the pixels.
        if (!part.paint || part.texels.empty() || part.texels.Intersect(whole) != part.texels) {
            continue;
        }
        t->parts_.push_back(std::move(part));
    }
    // The storage comes with the first part painted (PaintNow).
    if (!t->parts_.empty()) {
        t->painted_.store(false, std::memory_order_release);
    } else {
        // With no part queued, painted_ stays true and PaintNow would never allocate, so the
        // storage has to be made here.
        t->pixels_.assign(t->PixelCount(), Color32{});
    }
    return t;
}

std::shared_ptr<Texture> Texture::CreatePainted(int width, int height, std::string name,
                                                Painter paint) {
    // Clamped before the part is built, because a part larger than the clamped texture would be
    // dropped by the bounds check.
    const int w = std::clamp(width, 1, kMaxSize);
    const int h = std::clamp(height, 1, kMaxSize);
    std::vector<PaintedPart> parts;
    parts.push_back({{0, 0, w, h}, std::move(paint)});
    return CreatePainted(w, h, std::move(name), std::move(parts));
}

// Painters run while paintMutex_ is held, so a painter must write through its span and not call
// this texture's pixel accessors, which could lock the mutex again.
void Texture::PaintNow(const IntRect* texels) const {
    std::lock_guard lock(paintMutex_);
    // Looks again under the lock: another thread may have painted the last part while this one
    // waited.
    if (painted_.load(std::memory_order_relaxed)) return;
    // The pixels are the texture's own storage; only the painting state
    // makes a const texture's first read write them, once a part.
    auto& pixels = const_cast<std::vector<Color32>&>(pixels_);
    bool any = false;
    // Returning true removes the part along with its painter, which is what makes each part paint
    // just once.
    std::erase_if(parts_, [&](PaintedPart& part) {
        if (texels && part.texels.Intersect(*texels).empty()) return false;
        if (pixels.empty()) pixels.assign(PixelCount(), Color32{});
        // Offset of the part's bottom-left texel: a part at (3, 2) in a texture 10 wide starts at
        // 23.
        const std::size_t first = static_cast<std::size_t>(part.texels.y) * width_ +
                                  static_cast<std::size_t>(part.texels.x);
        part.paint(std::span<Color32>(pixels).subspan(first), width_);
        any = true;
        return true;
    });
    // Rises once per call that painted something, however many parts that was.
    if (any) partsPainted_.fetch_add(1, std::memory_order_acq_rel);
    // The release store pairs with the acquire load in EnsurePainted, so a thread that sees true
    // also sees the finished pixels.
    if (parts_.empty()) painted_.store(true, std::memory_order_release);
}

Color32 Texture::GetPixel32(int x, int y) const {
    EnsurePainted();
    x = Wrap(x, width_, wrapMode);
    y = Wrap(y, height_, wrapMode);
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture::SetPixel32(int x, int y, Color32 c) {
    // Checked before painting, so an ignored write does not trigger the painters.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    EnsurePainted();
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

bool Texture::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != PixelCount()) return false;
    // Needed even though every pixel is about to be replaced: a part still queued would later
    // paint over the new ones. Fill has the same need.
    EnsurePainted();
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    return true;
}

void Texture::Fill(Color32 c) {
    EnsurePainted();
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void Texture::Resize(int width, int height, Color32 fill) {
    width = ClampSize(width);
    height = ClampSize(height);
    if (width == width_ && height == height_) return;
    // Queued parts hold positions for the old size, so they must be painted before it changes.
    EnsurePainted();
    std::vector<Color32> next(static_cast<std::size_t>(width) * height, fill);
    const int w = std::min(width, width_);
    const int h = std::min(height, height_);
    // Copies by row because the two row lengths differ: going from 4x4 to 6x2 keeps four pixels in
    // each of rows 0 and 1. row() relies on the old width_, so the members change only after the
    // loop.
    for (int y = 0; y < h; ++y) {
        std::copy_n(row(y), w, next.data() + static_cast<std::size_t>(y) * width);
    }
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
    ++version_;
}

std::optional<Color32> ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // The accepted lengths are odd, so i + 1 stays in range. "#ff8000" fills bytes 0 to 2 with
    // 255, 128 and 0, and alpha keeps its 255.
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const int hi = digit(text[i]);
        const int lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[(i - 1) / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]};
}

Expected<std::shared_ptr<Texture>> Texture::DecodePng(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        // The message is an array inside image itself, so it can still be read after
        // png_image_free.
        return Unexpected{"", std::string("not a readable PNG: ") + image.message};
    }
    // Refused here because the Texture constructor would clamp such a size, and the buffer would
    // no longer match the image.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSize) ||
        image.height > static_cast<png_uint_32>(kMaxSize)) {
        png_image_free(&image);
        return Unexpected{"", "PNG of " + std::to_string(image.width) + "x" +
                                  std::to_string(image.height) + " pixels is outside 1.." +
                                  std::to_string(kMaxSize)};
    }
    // Each pixel takes at least one bit of image data, and deflate packs at
    // most 1032 bytes into one: a file too short to hold that many is broken,
    // and is refused before a few bytes of header can claim a gigabyte.
    constexpr std::uint64_t kMaxDeflateRatio = 1032;
    // Rounds up to whole bytes. A 16384x16384 image needs at least 33554432, so a file shorter
    // than 32514 bytes is refused.
    const std::uint64_t minDataBytes = (std::uint64_t{image.width} * image.height + 7) / 8;
    if (minDataBytes > std::uint64_t{bytes.size()} * kMaxDeflateRatio) {
        png_image_free(&image);
        return Unexpected{"", "PNG of " + std::to_string(image.width) + "x" +
                                  std::to_string(image.height) + " pixels cannot fit in " +
                                  std::to_string(bytes.size()) + " bytes"};
    }
    // Makes libpng convert whatever the file holds to four bytes a pixel, the layout of Color32.
    image.format = PNG_FORMAT_RGBA;
    auto texture =
        std::make_shared<Texture>(static_cast<int>(image.width), static_cast<int>(image.height));
    // A negative stride stores the rows bottom first, which is our order.
    const auto stride = -static_cast<png_int_32>(image.width * 4);
    if (!png_image_finish_read(&image, nullptr, texture->pixels_.data(), stride, nullptr)) {
        png_image_free(&image);
        return Unexpected{"", std::string("broken PNG data: ") + image.message};
    }
    png_image_free(&image);
    return texture;
}

// The texture is named after the file without folder or extension: "art/hero.png" becomes "hero".
Expected<std::shared_ptr<Texture>> Texture::LoadPng(const std::filesystem::path& path) {
    // The largest valid PNG of kMaxSize squared compresses far below this.
    constexpr std::size_t kMaxFileBytes = 256u << 20;
    auto bytes = Files::ReadBytes(path, kMaxFileBytes);
    if (!bytes.Ok()) return Unexpected{path.string(), bytes.error};
    auto texture = DecodePng(bytes.value);
    if (!texture) return Unexpected{texture.error().Within(path.string())};
    (*texture)->SetName(path.stem().string());
    return texture;
}

Bytes Texture::EncodePng() const {
    EnsurePainted();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    const auto stride = -static_cast<png_int_32>(width_ * 4);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call, with the same
    // arguments otherwise, writes the data.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), stride, nullptr)) {
        png_image_free(&image);
        return {};
    }
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), stride, nullptr)) {
        png_image_free(&image);
        return {};
    }
    out.resize(size);
    png_image_free(&image);
    return out;
}

FileResult Texture::SavePng(const std::filesystem::path& path) const {
    const Bytes bytes = EncodePng();
    // An empty result is EncodePng's only sign of failure, since a real PNG has at least its
    // header.
    if (bytes.empty()) return FileResult::Failure(path.string() + ": cannot encode the PNG");
    return Files::WriteBytes(path, bytes);
}

// The list does not own the observer, which must be removed before it is destroyed. One added
// twice is told twice, and a single RemoveObserver drops both entries.
void Texture::AddObserver(Observer* observer) {
    ObserverList& list = Observers();
    std::lock_guard lock(list.mutex);
    list.observers.push_back(observer);
}

void Texture::RemoveObserver(Observer* observer) {
    ObserverList& list = Observers();
    std::lock_guard lock(list.mutex);
    std::erase(list.observers, observer);
}

}  // namespace kiln
