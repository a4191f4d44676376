/*
 * Turns the text of a script into a list of events and hands them out by frame. Each line is cut
 * at its '#', then split into a frame number and a verb, and the verb's branch reads its arguments
 * from the same word stream, so the check after the branches sees what was left unread. The first
 * bad line ends the parse with an error that names it, and no partial script is returned. Events
 * stay in file order, whatever their frames.
 */
#include "kiln/platform/input_script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

namespace kiln {

namespace {

// from_chars also reads "nan" and "inf", which are no frame or position.
bool ParseNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    // The whole string must be used up: for "12px" the reading stops at the 'p', short of the end,
    // and the word is refused.
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Above 2^53 a double no longer holds every whole number, and far above it
// the cast to a frame count would overflow.
constexpr double kMaxFrame = 9007199254740992.0;

}  // namespace

Expected<InputScript> InputScript::Parse(std::string_view text) {
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNo = 0;
    // lineNo is captured by reference, so the message names the line being read when it fails.
    auto fail = [&](const std::string& why) {
        return Unexpected{"line " + std::to_string(lineNo), why};
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Cut before the words are split, so neither a text nor an object path can contain a '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string frameText, verb;
        // Blank and comment-only lines have no first word; they are skipped but still counted.
        if (!(words >> frameText)) continue;
        if (!(words >> verb)) return fail("missing event after the frame number");
        double frame = 0;
        // The range is tested before the cast below. "2.5" fails against its floor, while "1e3"
        // passes as frame 1000.
        if (!ParseNumber(frameText, frame) || frame < 1 || frame > kMaxFrame ||
            frame != std::floor(frame)) {
            return fail("'" + frameText + "' is not a frame number (1 or more)");
        }
        ScriptedEvent e;
        e.frame = static_cast<std::int64_t>(frame);
        using K = ScriptedEvent::Kind;
        // Takes the next two words of the line. The position is written only when both are
        // numbers, so a tap_at fails here before its path is read.
        auto readPoint = [&]() -> bool {
            std::string xs, ys;
            double x = 0, y = 0;
            if (!(words >> xs >> ys) || !ParseNumber(xs, x) || !ParseNumber(ys, y)) return false;
            e.position = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };
        if (verb == "touch_down" || verb == "touch_move" || verb == "touch_up") {
            e.kind = verb == "touch_down"   ? K::TouchDown
                     : verb == "touch_move" ? K::TouchMove
                                            : K::TouchUp;
            if (!readPoint()) return fail(verb + " needs an x and a y in pixels");
        } else if (verb == "tap" || verb == "tap_at" || verb == "press") {
            e.kind = verb == "press" ? K::PressObject : K::TapObject;
            // The centre, which tap and press keep; tap_at overwrites it with its own point.
            e.position = {0.5f, 0.5f};
            if (verb == "tap_at" && (!readPoint() || e.position.x < 0 || e.position.x > 1 ||
                                     e.position.y < 0 || e.position.y > 1)) {
                return fail("tap_at needs a point of the rect, two numbers from 0 to 1");
            }
            // The path is all that remains, inner spaces included. The spaces that stood before a
            // cut comment are trimmed: "tap A/B  # x" gives "A/B".
            std::getline(words >> std::ws, e.text);
            while (!e.text.empty() && std::isspace(static_cast<unsigned char>(e.text.back())))
                e.text.pop_back();
            if (e.text.empty()) return fail(verb + " needs the path of an object");
        } else if (verb == "release") {
            e.kind = K::Release;
        } else if (verb == "wheel") {
            e.kind = K::Wheel;
            std::string dys;
            double dy = 0;
            if (!(words >> dys) || !ParseNumber(dys, dy))
                return fail("wheel needs a turn in notches");
            e.position = {0.0f, static_cast<float>(dy)};
        } else if (verb == "key_down" || verb == "key_up") {
            e.kind = verb == "key_down" ? K::KeyDown : K::KeyUp;
            std::string name;
            if (!(words >> name) || !KeyFromName(name, e.key))
                return fail("unknown key '" + name + "'");
        } else if (verb == "back") {
            e.kind = K::Back;
        } else if (verb == "text") {
            e.kind = K::Text;
            // Unlike a path, a text keeps its trailing spaces and may be empty.
            std::getline(words >> std::ws, e.text);
        } else if (verb == "pause") {
            e.kind = K::Pause;
        } else if (verb == "resume") {
            e.kind = K::Resume;
        } else if (verb == "focus_lost") {
            e.kind = K::FocusLost;
        } else if (verb == "focus_gained") {
            e.kind = K::FocusGained;
        } else if (verb == "quit") {
            e.kind = K::Quit;
        } else {
            return fail("unknown event '" + verb + "'");
        }
        std::string extra;
        // These kinds have already read to the end of their line; the others must leave nothing,
        // so "4 back now" fails on 'now'.
        const bool restOfLine =
            e.kind == K::Text || e.kind == K::TapObject || e.kind == K::PressObject;
        if (!restOfLine && (words >> extra)) return fail("unexpected '" + extra + "'");
        script.events_.push_back(std::move(e));
    }
    return script;
}

// Scans the whole list, since the frames need not ascend in the file. The pointers lead into
// events_ and must not outlive this script or a change to its list.
std::vector<const ScriptedEvent*> InputScript::EventsAt(std::int64_t frame) const {
    std::vector<const ScriptedEvent*> out;
    for (const auto& e : events_) {
        if (e.frame == frame) out.push_back(&e);
    }
    return out;
}

}  // namespace kiln
