#pragma once
// Scenes own root objects. Loading replaces (single) or adds (additive) a
// scene; objects marked to survive loads sit in a scene of their own.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/async.h"
#include "kiln/services/expected.h"

namespace kiln {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    GameObject* GetRoot(int index) const;
    std::vector<GameObject*> RootObjects() const;
    // Destroys every object at once, with their destroy calls.
    void DestroyAllImmediate();

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class SceneLoadMode { Single, Additive };

class SceneLoadOperation : public AsyncOperation {
public:
    // While false the scene is built but not activated; progress stays at 0.9.
    bool allowSceneActivation = true;
    std::string sceneName;
    SceneLoadMode mode = SceneLoadMode::Single;
};

class SceneManager {
public:
    // Builds the named scene's objects (unconstructed) into the scene given,
    // or says where and what went wrong.
    using SceneBuilder = std::function<Expected<void>(Scene& into)>;
    // Finds the builder of a scene by name; empty when no such scene exists.
    using SceneProvider = std::function<SceneBuilder(std::string_view name)>;

    SceneManager();
    ~SceneManager();

    // Several providers may be registered (shipped content, content bundles);
    // the most recently added that knows a name wins.
    int AddProvider(SceneProvider provider);
    void RemoveProvider(int id);
    bool SceneExists(std::string_view name) const;

    // Outside a frame the load happens at once, and a scene that fails to
    // build is refused with its error; during a frame it happens at the end
    // of that frame, after the deferred destroys, and only an unknown name is
    // refused here: a build that fails then is logged as an error with the
    // scene's name and shows in lastError() (a caller that needs the result
    // uses LoadSceneAsync).
    Expected<void> LoadScene(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
    // Builds the scene at the end of a later frame, then activates it at the
    // end of the first frame in which allowSceneActivation is true.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                       SceneLoadMode mode = SceneLoadMode::Single);
    void UnloadScene(Scene* scene);

    // An empty scene, for objects made in code.
    Scene& CreateScene(std::string name);
    Scene& activeScene();
    void SetActiveScene(Scene& scene);
    Scene& persistentScene() { return *persistent_; }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene& GetSceneAt(int index) const { return *scenes_.at(static_cast<std::size_t>(index)); }
    Scene* GetSceneByName(std::string_view name) const;
    // Every loaded scene, the survivors' scene last.
    std::vector<Scene*> AllScenes() const;
    // The last error a load reported, deferred ones included.
    const std::string& lastError() const { return lastError_; }

    // Engine side.
    void ProcessEndOfFrame(bool insideFrame);
    bool insideFrame = false;

private:
    struct Pending {
        std::shared_ptr<SceneLoadOperation> op;
        SceneBuilder builder;
        std::unique_ptr<Scene> built;
        bool async = false;
    };
    SceneBuilder FindBuilder(std::string_view name) const;
    bool Build(Pending& p);
    void Activate(Pending& p);

    std::vector<std::pair<int, SceneProvider>> providers_;
    int nextProviderId_ = 1;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::deque<Pending> pending_;
    std::string lastError_;
};

}  // namespace kiln
