#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PicturePaths.h"
#include "engine/scene/Reflection.h"

namespace bv {

class AssetDatabase;
class ComponentRegistry;
class Engine;
class SceneObject;

/// A template named by a data file ("GameLayer" → templates/GameLayer.json). Loading the
/// field checks that the template exists and builds cleanly, so a broken one stops the game
/// when the file that names it is loaded, not later in play.
struct TemplateRef {
    std::string name;

    bool Empty() const { return name.empty(); }
    /// Builds the template under `parent` with the current loader ("<name>(Clone)").
    SceneObject& Instantiate(SceneObject& parent) const;
};

template <>
struct FieldTraits<TemplateRef> {
    static void Load(TemplateRef& v, const Json& j, LoadContext& ctx);
    static void Dump(const TemplateRef& v, Json& out);
};

/// Builds object trees from the data files of the asset folder: templates
/// (templates/<Name>.json, one object) and scenes (scenes/<Name>.json, a list of objects).
///
/// A build runs in three passes: the tree with its components (still inactive), then every
/// field in declared order (so references may point at objects later in the file), then the
/// objects take their own active flags and wake. Everything a file names is checked; a fault
/// throws LoadError "<file>: <object path>: <Component>.<field>: <problem>".
///
/// The newest live loader is current, like the engine; game code reaches it through Current().
class TemplateLoader {
public:
    TemplateLoader(AssetDatabase& assets, const ComponentRegistry& registry);
    ~TemplateLoader();
    TemplateLoader(const TemplateLoader&) = delete;
    TemplateLoader& operator=(const TemplateLoader&) = delete;

    static TemplateLoader& Current();
    static TemplateLoader* TryCurrent();

    AssetDatabase& Assets() { return assets_; }
    const ComponentRegistry& Registry() const { return registry_; }

    /// The template's root under `parent`, named "<templateName>(Clone)". The template's own
    /// active flag is kept: one saved inactive comes out inactive, for code to configure first.
    SceneObject& Instantiate(std::string_view templateName, SceneObject& parent);
    /// Replaces the engine's scene with scenes/<sceneName>.json (the old objects go at the end
    /// of the frame). The file is read and checked before anything is replaced.
    void LoadScene(std::string_view sceneName, Engine& engine);
    void LoadScene(std::string_view sceneName);

    bool HasTemplate(std::string_view name) const;
    bool HasScene(std::string_view name) const;
    /// Builds the template once out of sight and throws its LoadError if it has one.
    /// Each template is checked once per loader.
    void CheckTemplate(std::string_view name, Engine& engine);

    /// The sprites a template's file names, and those of the templates it names in turn (the
    /// pieces its screen makes): every text in the files that is the name of a picture in one
    /// of the atlases the files name (a sprite's own, a button's looks), with the numbered
    /// pictures beside a numbered one. What code picks by itself is not among them. A file
    /// that cannot be read names none.
    std::vector<SpritePath> TemplateSprites(std::string_view templateName);
    /// The same for a scene's own objects, without the templates it names (the screens it
    /// may go on to show).
    std::vector<SpritePath> SceneSprites(std::string_view sceneName);

    /// The scene loaded last ("" before the first).
    const std::string& SceneName() const { return sceneName_; }

    /// The first load error of a build started by game code (say, a template instantiated by a
    /// button handler): the engine only logs exceptions from callbacks, and the front end stops
    /// the game on this instead.
    const std::optional<std::string>& FatalError() const { return fatalError_; }
    /// Other readers of game data (the level table) report what makes the data unusable here,
    /// so the front end stops on it the same way. The first report is kept.
    void ReportFatal(const std::string& message) {
        if (!fatalError_) fatalError_ = message;
    }

    /// Builds one object tree from JSON under `parent` (the root keeps its own name unless
    /// `rootName` is given). `file` names the source in messages.
    SceneObject& BuildTree(const Json& tree, const std::string& file, SceneObject& parent,
                           const std::string& rootName = {});

    static std::string TemplateFile(std::string_view name) { return "templates/" + std::string(name) + ".json"; }
    static std::string SceneFile(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }

private:
    friend struct FieldTraits<TemplateRef>;
    class Build;

    std::shared_ptr<const Json> Parse(const std::string& file);
    std::vector<SpritePath> SpritesNamedBy(const std::string& file, bool followTemplates);
    void Remember(const LoadError& e);

    AssetDatabase& assets_;
    const ComponentRegistry& registry_;
    TemplateLoader* previous_ = nullptr;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> parsed_;
    std::set<std::string, std::less<>> checked_;
    std::set<std::string, std::less<>> checking_;
    std::string sceneName_;
    std::optional<std::string> fatalError_;
    int depth_ = 0;
};

}  // namespace bv
