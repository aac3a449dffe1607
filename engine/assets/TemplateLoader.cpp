/*
 * Builds object trees from parsed JSON and keeps the parsed files for reuse. Instantiate and
 * LoadScene check the name, get the JSON from Parse and run a Build over it: objects first, then
 * fields, then activation. A template field met while filling leads through CheckTemplate back
 * into Instantiate, so builds nest; depth_ counts the levels and checking_ stops cycles. Errors
 * gain their file, object and field on the way out, and the outermost call records the first one
 * as fatal. A separate walk over the same JSON collects the sprites that files name.
 */
#include "engine/assets/TemplateLoader.h"

#include <cctype>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonData.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace bv {

namespace {

// The head of a chain of live loaders, each linked to the one before it through previous_.
TemplateLoader* g_current = nullptr;

// Object refuses a key that is not listed here, so a misspelled one stops the build. A new key
// must be added here as well as read in Object.
const char* const kObjectKeys[] = {"name", "active", "position", "scale", "rotation", "components", "children"};

bool IsObjectKey(const std::string& key) {
    for (const char* k : kObjectKeys)
        if (key == k) return true;
    return false;
}

}  // namespace

// ---- one build of one file ------------------------------------------------------------

class TemplateLoader::Build : public LoadContext {
public:
    Build(TemplateLoader& loader, Engine& engine, std::string file)
        : loader_(loader), engine_(engine), file_(std::move(file)) {}

    TemplateLoader& Loader() { return loader_; }
    Engine& GetEngine() { return engine_; }

    /// Templates resolve paths from their root object; scenes from the list of top-level objects.
    SceneObject* templateRoot = nullptr;
    // Set by LoadScene before its first pass. A build sets one of the two roots, never both.
    SceneObject* sceneRoot = nullptr;

    // An empty path means the template's root object. In a scene it names nothing and throws, as
    // does any path before a root is set. The error carries no file or field: Fill adds them.
    SceneObject& ResolveObject(const std::string& path) override {
        SceneObject* found = nullptr;
        if (templateRoot) {
            found = path.empty() ? templateRoot : templateRoot->FindChild(path);
        } else if (sceneRoot && !path.empty()) {
            found = sceneRoot->FindChild(path);
        }
        if (!found) throw LoadError("no object at path '" + path + "'");
        return *found;
    }

    AssetDatabase& Assets() override { return loader_.Assets(); }

    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        throw LoadError(file_ + ": " + (where.empty() ? std::string() : where + ": ") + problem);
    }

    /// Pass one: the object, its components and its children. `topLevel` objects start
    /// inactive, so that nothing wakes before every field is filled.
    SceneObject& Object(const Json& j, SceneObject& parent, const std::string& parentPath, bool topLevel,
                        const std::string& nameOverride = {}) {
        // Until the name is known, faults are reported at the parent's path, which is empty for a
        // top-level object.
        if (!j.is_object()) Fail(parentPath, "expected an object, found " + JsonKindName(j));
        auto nameIt = j.find("name");
        if (nameIt == j.end() || !nameIt->is_string() || nameIt->get<std::string>().empty())
            Fail(parentPath, "an object needs a non-empty string \"name\"");
        const std::string fileName = nameIt->get<std::string>();
        // Uses the name in the file, not the override, so messages match what the file says:
        // "Panel" holding "Button" gives "Panel/Button" even when the root is created as
        // "Panel(Clone)". Since '/' joins the names, a name may not contain one.
        const std::string where = parentPath.empty() ? fileName : parentPath + "/" + fileName;
        if (fileName.find('/') != std::string::npos) Fail(where, "object names cannot contain '/'");
        for (auto& [key, value] : j.items())
            if (!IsObjectKey(key)) Fail(where, "unknown key '" + key + "'");

        bool active = true;
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) Fail(where, "\"active\" must be true or false");
            active = it->get<bool>();
        }

        // The object is created only after its name, keys and active flag have passed.
        SceneObject& o = parent.CreateChild(nameOverride.empty() ? fileName : nameOverride);
        if (topLevel) {
            o.SetActive(false);
            // Noted at once, before transforms, components and children are read, so that Discard
            // finds the object if any of those throws. The flag from the file waits here for
            // Activate.
            activation_.emplace_back(&o, active);
        } else {
            o.SetActive(active);  // below an inactive top-level object: nothing wakes yet
        }

        Transform(j, "position", o.localPosition, kPlaceRange, where);
        Transform(j, "scale", o.localScale, Range{-1000, 1000}, where);
        Transform(j, "rotation", o.localRotation, Range{-36000, 36000}, where);

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) Fail(where, "\"components\" must be an array");
            // Components are queued before the children are visited, so Fill handles a parent's
            // components before those of its children.
            for (auto& entry : *it) AddComponent(entry, o, where);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Fail(where, "\"children\" must be an array");
            for (auto& child : *it) Object(child, o, where, false);
        }
        return o;
    }

    /// Pass two: every field of every component, in the order the type declares them.
    void Fill() {
        // The keys of a component are all checked before its first field is loaded, so an unknown
        // or unsettable one is reported ahead of any bad value. "type" and "enabled" were dealt
        // with in AddComponent.
        for (auto& p : pending_) {
            const TypeInfo& type = *p.entry->type;
            for (auto& [key, value] : p.json->items()) {
                if (key == "type" || key == "enabled") continue;
                const FieldInfo* field = type.FindField(key);
                if (!field) Fail(p.where, type.name + ": unknown field '" + key + "'");
                if (!field->load) Fail(p.where, type.name + "." + key + ": the field cannot be set from a file");
            }
            for (const FieldInfo& field : type.fields) {
                auto it = p.json->find(field.name);
                // A field the file leaves out keeps the value its component was created with.
                if (it == p.json->end()) continue;
                try {
                    field.load(*p.component, *it, *this);
                } catch (const LoadError& e) {
                    Fail(p.where, type.name + "." + field.name + ": " + e.what());
                } catch (const Json::exception& e) {
                    // JSON exceptions from a field's loader, such as a wrong type, become
                    // LoadError too, so that the handlers in Instantiate and LoadScene see them.
                    Fail(p.where, type.name + "." + field.name + ": bad value (" + e.what() + ")");
                }
            }
            // Runs once all fields of this component are set, so it can judge them together.
            // Components later in the queue are still unfilled at this point.
            if (p.entry->check) {
                try {
                    p.entry->check(*p.component, *this);
                } catch (const LoadError& e) {
                    Fail(p.where, type.name + ": " + e.what());
                }
            }
        }
    }

    /// After a fault: nothing half built stays in the tree.
    void Discard() {
        // Listing the top-level objects is enough, because everything else this build made hangs
        // below one of them.
        for (auto& [o, active] : activation_) engine_.Destroy(*o);
        activation_.clear();
    }

    /// Pass three: the top-level objects take their own flags; what is active wakes now.
    void Activate() {
        for (auto& [o, active] : activation_) o->SetActive(active);
    }

private:
    // A component waiting for its fields. `json` points into the parsed file, so whoever runs the
    // build must keep that document alive until Fill is done; Instantiate and LoadScene do so with
    // a local shared_ptr.
    struct Pending {
        Component* component;
        const Json* json;
        const ComponentRegistry::Entry* entry;
        std::string where;
    };

    // A missing key leaves `out` as the new object had it. A value that is malformed or out of
    // range fails with the key's name in front.
    void Transform(const Json& j, const char* key, Vec3& out, Range range, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return;
        try {
            FieldTraits<Vec3>::Load(out, *it, *this);
            CheckRange(out, range);
        } catch (const LoadError& e) {
            Fail(where, std::string(key) + ": " + e.what());
        }
    }

    void AddComponent(const Json& entry, SceneObject& o, const std::string& where) {
        if (!entry.is_object()) Fail(where, "a component entry must be an object, found " + JsonKindName(entry));
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string()) Fail(where, "a component entry needs a string \"type\"");
        const std::string typeName = typeIt->get<std::string>();
        const ComponentRegistry::Entry* reg = loader_.Registry().Find(typeName);
        if (!reg) Fail(where, "unknown component type '" + typeName + "'");
        if (!reg->type->create) Fail(where, "component type '" + typeName + "' cannot be created from a file");
        std::unique_ptr<Component> c = reg->type->create();
        if (auto it = entry.find("enabled"); it != entry.end()) {
            if (!it->is_boolean()) Fail(where, typeName + ".enabled: expected true or false");
            // Set before the component joins its object, so it is attached with the right flag
            // already.
            c->SetEnabled(it->get<bool>());
        }
        Component& added = o.AddComponent(std::move(c));
        // Only queued: its fields may refer to objects that do not exist yet.
        pending_.push_back({&added, &entry, reg, where});
    }

    TemplateLoader& loader_;
    Engine& engine_;
    std::string file_;
    std::vector<Pending> pending_;
    std::vector<std::pair<SceneObject*, bool>> activation_;
};

// ---- template references ----------------------------------------------------------------

SceneObject& TemplateRef::Instantiate(SceneObject& parent) const {
    if (Empty()) throw LoadError("no template set");
    return TemplateLoader::Current().Instantiate(name, parent);
}

void FieldTraits<TemplateRef>::Load(TemplateRef& v, const Json& j, LoadContext& ctx) {
    // Null and "" both clear the reference. Dump writes an empty one as null, so what it writes
    // can be loaded again.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
        v = {};
        return;
    }
    if (!j.is_string()) throw LoadError("expected a template name, found " + JsonKindName(j));
    const std::string name = j.get<std::string>();
    // The form is checked before the name is made into a file path and looked up.
    if (std::string fault = AssetDatabase::CheckPathForm(name); !fault.empty())
        throw LoadError("refused template name '" + name + "': " + fault);
    if (!ctx.Assets().Exists(TemplateLoader::TemplateFile(name)))
        throw LoadError("missing template '" + name + "' (no " + TemplateLoader::TemplateFile(name) + ")");
    // Files built by the loader also get the template itself checked.
    if (auto* build = dynamic_cast<TemplateLoader::Build*>(&ctx)) build->Loader().CheckTemplate(name, build->GetEngine());
    // Assigned last, so a name that fails any check leaves the old value in place.
    v.name = name;
}

void FieldTraits<TemplateRef>::Dump(const TemplateRef& v, Json& out) { out = v.Empty() ? Json(nullptr) : Json(v.name); }

// ---- the loader ---------------------------------------------------------------------------

TemplateLoader::TemplateLoader(AssetDatabase& assets, const ComponentRegistry& registry)
    : assets_(assets), registry_(registry), previous_(g_current) {
    g_current = this;
}

TemplateLoader::~TemplateLoader() {
    // Loaders are meant to end in the reverse order of their making: with A made before B, the end
    // of B makes A current again.
    if (g_current == this) g_current = previous_;
}

TemplateLoader& TemplateLoader::Current() {
    if (!g_current) throw std::logic_error("no template loader is set up");
    return *g_current;
}

TemplateLoader* TemplateLoader::TryCurrent() { return g_current; }

bool TemplateLoader::HasTemplate(std::string_view name) const {
    return AssetDatabase::CheckPathForm(name).empty() && assets_.Exists(TemplateFile(name));
}

bool TemplateLoader::HasScene(std::string_view name) const {
    return AssetDatabase::CheckPathForm(name).empty() && assets_.Exists(SceneFile(name));
}

// Each file is read and parsed once per loader, and later changes on disk are not seen. A file
// that fails is not kept, since the exception leaves before the emplace, so the next call reads it
// again.
std::shared_ptr<const Json> TemplateLoader::Parse(const std::string& file) {
    if (auto it = parsed_.find(file); it != parsed_.end()) return it->second;
    auto json = std::make_shared<const Json>(ParseJsonData(assets_.ReadText(file), file));
    parsed_.emplace(file, json);
    return json;
}

std::vector<SpritePath> TemplateLoader::TemplateSprites(std::string_view templateName) {
    if (!HasTemplate(templateName)) return {};
    return SpritesNamedBy(TemplateFile(templateName), true);
}

std::vector<SpritePath> TemplateLoader::SceneSprites(std::string_view sceneName) {
    if (!HasScene(sceneName)) return {};
    return SpritesNamedBy(SceneFile(sceneName), false);
}

std::vector<SpritePath> TemplateLoader::SpritesNamedBy(const std::string& first, bool followTemplates) {
    // Atlases and texts are pooled over all files, so a sprite named in one file is found in an
    // atlas named only in another. `files` holds those already queued, which keeps templates that
    // name each other from looping.
    std::set<std::string, std::less<>> atlases, texts, files{first};
    std::vector<std::string> toRead{first};
    while (!toRead.empty()) {
        const std::string file = std::move(toRead.back());
        toRead.pop_back();
        std::shared_ptr<const Json> json;
        try {
            json = Parse(file);
        } catch (const LoadError&) {
            continue;  // loading it says what is wrong
        }
        // An explicit stack in place of recursion. The pointers lead into the document that `json`
        // holds for this round.
        std::vector<const Json*> values{json.get()};
        while (!values.empty()) {
            const Json& v = *values.back();
            values.pop_back();
            if (v.is_object()) {
                for (auto it = v.begin(); it != v.end(); ++it) {
                    // The value is pushed as well, so an atlas name also counts as a text.
                    if (it.key() == "atlas" && it->is_string()) atlases.insert(it->get<std::string>());
                    values.push_back(&*it);
                }
            } else if (v.is_array()) {
                for (const Json& item : v) values.push_back(&item);
            } else if (v.is_string()) {
                const std::string& text = v.get_ref<const std::string&>();
                // A text met before has already been tried as a template name, so it is skipped.
                if (!texts.insert(text).second) continue;
                if (std::string t = TemplateFile(text); followTemplates && HasTemplate(text) && files.insert(t).second)
                    toRead.push_back(t);
            }
        }
    }
    // A numbered picture comes with the numbered pictures beside it: code counts through them
    // (a die's faces and tumbling frames, "n_frontdice6" naming "n_dice0" and "n_frontdice1",
    // and the digits "f0" to "f9").
    const auto family = [](std::string_view name) -> std::optional<std::string_view> {
        // The family is the part of a numbered name that its relatives share. With an underscore
        // it runs through the last one: "n_frontdice6" gives "n_", and so does "n_dice0". Without
        // one only the trailing digits go: "f0" gives "f". A name that does not end in a digit has
        // no family.
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.back()))) return std::nullopt;
        const std::size_t cut = name.rfind('_');
        if (cut != std::string_view::npos) return name.substr(0, cut + 1);
        return name.substr(0, name.find_last_not_of("0123456789") + 1);
    };
    std::vector<SpritePath> sprites;
    for (const std::string& atlas : atlases) {
        // These views point into `texts`, which is not changed any more and outlives them.
        std::set<std::string_view> families;
        for (const std::string& text : texts)
            if (assets_.HasSprite(atlas, text)) {
                // A text that names a picture in two atlases yields one entry for each.
                sprites.push_back({atlas, text});
                if (auto f = family(text)) families.insert(*f);
            }
        if (families.empty()) continue;
        for (const std::string& name : assets_.AtlasSprites(atlas)) {
            const auto f = family(name);
            // Names among the texts were added by the loop above, so leaving them out here avoids
            // duplicates.
            if (f && families.contains(*f) && !texts.contains(name)) sprites.push_back({atlas, name});
        }
    }
    return sprites;
}

void TemplateLoader::Remember(const LoadError& e) {
    // Nested builds run with depth_ above 0 and are not recorded: their error travels on to the
    // outermost call, gaining the field that named the template on the way.
    if (depth_ == 0 && !fatalError_) fatalError_ = e.what();
}

namespace {
// Templates that name templates that name templates: each level is a nested build on the
// stack, so a long chain of files is refused long before the stack could run out.
constexpr int kMaxTemplateNesting = 32;

// Counts a level for as long as it lives, also when an exception leaves the scope.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
}  // namespace

SceneObject& TemplateLoader::BuildTree(const Json& tree, const std::string& file, SceneObject& parent,
                                       const std::string& rootName) {
    Build build(*this, parent.GetEngine(), file);
    SceneObject* root = nullptr;
    try {
        root = &build.Object(tree, parent, "", true, rootName);
        // Needed from here on, as the fields filled next may look up objects by path.
        build.templateRoot = root;
        build.Fill();
    } catch (...) {
        // Any kind of exception clears the half-built tree before it goes on. If the root was
        // already created it is on the activation list, even though `root` was never assigned.
        build.Discard();
        throw;
    }
    build.Activate();
    return *root;
}

SceneObject& TemplateLoader::Instantiate(std::string_view templateName, SceneObject& parent) {
    try {
        SceneObject* result = nullptr;
        {
            // The guard ends before the handler below runs, so Remember sees depth 0 when this was
            // the outermost call.
            DepthGuard guard(depth_);
            if (std::string fault = AssetDatabase::CheckPathForm(templateName); !fault.empty())
                throw LoadError("refused template name '" + std::string(templateName) + "': " + fault);
            const std::string file = TemplateFile(templateName);
            // The outermost call runs at depth 1, so 32 levels pass and the 33rd throws. A scene
            // being loaded takes up one level itself. Cycles do not get this far, because
            // CheckTemplate cuts them.
            if (depth_ > kMaxTemplateNesting)
                throw LoadError(file + ": templates nest more than " + std::to_string(kMaxTemplateNesting) +
                                " deep through their template fields");
            // Templates made again and again (a flying die each) skip the file system.
            if (!parsed_.contains(file) && !assets_.Exists(file))
                throw LoadError("missing template '" + std::string(templateName) + "' (no " + file + ")");
            // Held until the build is over, because the queued components point into it.
            auto json = Parse(file);
            result = &BuildTree(*json, file, parent, std::string(templateName) + "(Clone)");
        }
        return *result;
    } catch (const LoadError& e) {
        Remember(e);
        throw;
    }
}

void TemplateLoader::CheckTemplate(std::string_view name, Engine& engine) {
    // If A names B and B names A, the second request for A returns here and the check of A already
    // under way goes on to cover it.
    if (checked_.contains(name) || checking_.contains(name)) return;  // a template may name itself
    const std::string key(name);
    checking_.insert(key);
    // A loose root, outside the engine's tree and never active: nothing in it wakes, and it
    // goes away with everything below it when this returns.
    auto scratch = std::make_unique<SceneObject>(engine, "<template check>");
    try {
        Instantiate(name, *scratch);
    } catch (...) {
        // A failed template goes into neither set, so the next file that names it builds it again
        // and gets the error again.
        checking_.erase(key);
        throw;
    }
    checking_.erase(key);
    // Marked only after a full build, so later references to this template cost one lookup.
    checked_.insert(key);
}

void TemplateLoader::LoadScene(std::string_view sceneName) { LoadScene(sceneName, Engine::Current()); }

void TemplateLoader::LoadScene(std::string_view sceneName, Engine& engine) {
    try {
        // Counts the scene as a level, so a fault in a template it names is recorded once, here,
        // with the scene's file and field in the message.
        DepthGuard guard(depth_);
        if (std::string fault = AssetDatabase::CheckPathForm(sceneName); !fault.empty())
            throw LoadError("refused scene name '" + std::string(sceneName) + "': " + fault);
        const std::string file = SceneFile(sceneName);
        if (!assets_.Exists(file)) throw LoadError("missing scene '" + std::string(sceneName) + "' (no " + file + ")");
        auto json = Parse(file);
        if (!json->is_object()) throw LoadError(file + ": a scene must be an object {\"name\", \"objects\"}");
        for (auto& [key, value] : json->items())
            if (key != "name" && key != "objects") throw LoadError(file + ": unknown key '" + key + "'");
        auto objects = json->find("objects");
        if (objects == json->end() || !objects->is_array()) throw LoadError(file + ": a scene needs an \"objects\" array");

        // The checks above cover the name and the outer shape, and a fault there leaves the
        // current scene alone. The objects themselves are checked inside this callback, while they
        // are being built.
        engine.ReplaceScene([&](SceneObject& root) {
            Build build(*this, engine, file);
            build.sceneRoot = &root;
            try {
                // All objects exist before the first field is filled, so an earlier one may refer
                // to a later one.
                for (auto& o : *objects) build.Object(o, root, "", true);
                build.Fill();
            } catch (...) {
                build.Discard();
                throw;
            }
            build.Activate();
        });
        // Reached only when the whole load succeeded; after a fault the former name stays.
        sceneName_ = std::string(sceneName);
    } catch (const LoadError& e) {
        Remember(e);
        throw;
    }
}

}  // namespace bv
