/*
 * Loads scenes by name in two stages, building then activating, and keeps the list of loaded
 * scenes with one of them active. A name is turned into its builder when the load is asked for.
 * LoadScene runs both stages at once outside a frame; loads asked for during a frame, and
 * asynchronous ones, queue in pending_ until ProcessEndOfFrame takes them up. A single load
 * destroys the old scenes only at activation, so a failed build leaves them as they were. The
 * persistent scene is held apart from scenes_, out of reach of single loads and UnloadScene.
 */
#include "kiln/core/scene.h"

#include <algorithm>

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace kiln {

// Defined here because the unique_ptrs in roots_ need the full GameObject type to delete it, and
// the header only declares it.
Scene::~Scene() = default;

GameObject* Scene::GetRoot(int index) const {
    if (index < 0 || index >= rootCount()) return nullptr;
    return roots_[static_cast<std::size_t>(index)].get();
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

void Scene::DestroyAllImmediate() {
    Engine& engine = Engine::Get();
    // Destroy calls may create or destroy other roots, so go by handles.
    std::vector<Handle<GameObject>> roots;
    for (auto* r : RootObjects()) roots.emplace_back(r);
    for (auto& h : roots) {
        if (GameObject* o = h.Get()) engine.DestroyImmediate(o);
    }
    // Frees whatever is still listed after the loop, such as a root added here by a destroy call.
    roots_.clear();
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    scenes_.push_back(std::make_unique<Scene>("Untitled"));
    active_ = scenes_.back().get();
}

SceneManager::~SceneManager() = default;

int SceneManager::AddProvider(SceneProvider provider) {
    const int id = nextProviderId_++;
    providers_.emplace_back(id, std::move(provider));
    return id;
}

void SceneManager::RemoveProvider(int id) {
    std::erase_if(providers_, [id](const auto& p) { return p.first == id; });
}

SceneManager::SceneBuilder SceneManager::FindBuilder(std::string_view name) const {
    for (auto it = providers_.rbegin(); it != providers_.rend(); ++it) {
        if (SceneBuilder b = it->second(name)) return b;
    }
    return {};
}

bool SceneManager::SceneExists(std::string_view name) const {
    return FindBuilder(name) != nullptr;
}

Expected<void> SceneManager::LoadScene(std::string_view name, SceneLoadMode mode) {
    SceneBuilder builder = FindBuilder(name);
    if (!builder) {
        lastError_ = "no scene named '" + std::string(name) + "'";
        return Unexpected{"SceneManager.LoadScene", lastError_};
    }
    Pending p;
    p.op = std::make_shared<SceneLoadOperation>();
    p.op->sceneName = std::string(name);
    p.op->mode = mode;
    // The entry holds the builder itself, so removing its provider later does not cancel a queued
    // load.
    p.builder = std::move(builder);
    if (!insideFrame) {
        if (Build(p)) Activate(p);
        if (!p.op->error().empty()) return Unexpected{"", p.op->error()};
        return {};
    }
    pending_.push_back(std::move(p));
    return {};
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                                 SceneLoadMode mode) {
    Pending p;
    p.op = std::make_shared<SceneLoadOperation>();
    p.op->sceneName = std::string(name);
    p.op->mode = mode;
    p.async = true;
    p.builder = FindBuilder(name);
    auto op = p.op;
    if (!p.builder) {
        lastError_ = "no scene named '" + std::string(name) + "'";
        // The caller gets an operation already finished with the error, and nothing is queued.
        op->Complete(lastError_);
        return op;
    }
    pending_.push_back(std::move(p));
    return op;
}

// On success p.built holds the scene, not yet in scenes_; on false the operation is already
// completed with the error.
bool SceneManager::Build(Pending& p) {
    p.built = std::make_unique<Scene>(p.op->sceneName);
    const Expected<void> built = p.builder(*p.built);
    if (!built) {
        const std::string error = built.error().Describe();
        lastError_ = error;
        // The half-built objects never came to life; drop them without calls.
        p.built.reset();
        p.op->Complete(error);
        return false;
    }
    p.op->SetProgress(0.9f);
    return true;
}

void SceneManager::Activate(Pending& p) {
    if (p.op->mode == SceneLoadMode::Single) {
        // The list is moved aside first, so destroy calls find none of the old scenes in it and
        // cannot disturb this loop by changing scenes_.
        auto old = std::move(scenes_);
        scenes_.clear();
        active_ = nullptr;
        for (auto& s : old) s->DestroyAllImmediate();
    }
    Scene* scene = p.built.get();
    // Listed before construction is completed, so code run by the new objects can already find
    // their scene.
    scenes_.push_back(std::move(p.built));
    if (p.op->mode == SceneLoadMode::Single || active_ == nullptr) active_ = scene;
    Engine& engine = Engine::Get();
    for (GameObject* root : scene->RootObjects()) engine.CompleteConstruction(root);
    p.op->Complete();
}

void SceneManager::ProcessEndOfFrame(bool inFrame) {
    (void)inFrame;
    // Only what was pending when the frame ended: loads requested by the
    // activated scene's own objects wait for the next frame.
    std::size_t n = pending_.size();
    // A held load goes to the back of the queue, so the count bounds the pass: with one held load
    // n starts at 1, and the loop ends instead of taking it up again forever.
    while (n-- > 0 && !pending_.empty()) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        // A load held back on an earlier pass already has its scene and must not be built twice.
        if (!p.built && !Build(p)) {
            // A load asked for inside a frame returned before the scene was
            // built; an asynchronous one hands the error to its caller.
            if (!p.async) Log::Error("scene '{}' not loaded: {}", p.op->sceneName, p.op->error());
            continue;
        }
        if (p.async && !p.op->allowSceneActivation) {
            pending_.push_back(std::move(p));
            continue;
        }
        Activate(p);
    }
}

void SceneManager::UnloadScene(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [scene](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    // Taken off the list, and replaced as active if it was, before its objects are destroyed, so
    // their destroy calls no longer find it there.
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    owned->DestroyAllImmediate();
}

Scene& SceneManager::CreateScene(std::string name) {
    // The new scene does not become active. The reference stays good when scenes_ grows, since the
    // vector moves only the pointers.
    scenes_.push_back(std::make_unique<Scene>(std::move(name)));
    return *scenes_.back();
}

Scene& SceneManager::activeScene() {
    // Unloading the last scene leaves active_ null; an empty scene is made on demand so that a
    // reference can be returned.
    if (!active_) {
        scenes_.push_back(std::make_unique<Scene>("Untitled"));
        active_ = scenes_.back().get();
    }
    return *active_;
}

void SceneManager::SetActiveScene(Scene& scene) {
    active_ = &scene;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

}  // namespace kiln
