#include "engine/assets/AssetDatabase.h"

#include <SDL.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <system_error>

#include "engine/assets/PictureCheck.h"
#include "engine/core/FileRead.h"
#include "engine/core/Threads.h"
#include "engine/mixer/AudioClip.h"
#include "engine/mixer/AudioSystem.h"
#include "engine/core/LoadError.h"

namespace bv {

namespace fs = std::filesystem;

namespace {

// weakly_canonical follows links in the part of the path that exists and tidies the rest by text,
// so a missing file still gets a path that can be compared with the root.
fs::path Canonical(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) abs = p;
    fs::path c = fs::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal() : c;
}

/// True when `p` is `root` or below it, element by element (so "/a/bc" is not inside "/a/b").
bool IsInside(const fs::path& p, const fs::path& root) {
    auto pi = p.begin();
    for (auto ri = root.begin(); ri != root.end(); ++ri, ++pi) {
        if (ri->empty()) continue;  // trailing separator of the root
        // A path shorter than the root runs out here: "/a" against the root "/a/b" ends before "b"
        // and counts as outside.
        if (pi == p.end() || *pi != *ri) return false;
    }
    // The root itself counts as inside.
    return true;
}

std::string Quoted(std::string_view s) {
    std::string out = "'";
    for (char ch : s) {
        // A raw NUL would cut the message short wherever it is read as a C string.
        if (ch == '\0') out += "\\0";
        else out += ch;
    }
    return out + "'";
}

}  // namespace

AssetDatabase::AssetDatabase(fs::path root) : root_(std::move(root)), canonicalRoot_(Canonical(root_)) {}

AssetDatabase::~AssetDatabase() {
    // Destroying a joinable std::thread ends the program, and the loading thread still uses this
    // object. The join waits for every clip not yet loaded, as the loop there has no early exit.
    if (clipLoader_.joinable()) clipLoader_.join();
}

std::string AssetDatabase::CheckPathForm(std::string_view path) {
    if (path.empty()) return "empty path";
    for (char ch : path) {
        if (ch == '\0') return "NUL in path";
        if (ch == '\\') return "backslash in path";
        if (ch == ':') return "colon in path";
    }
    // Joining an absolute path to the root would drop the root. Tested before the segments, where
    // "/a" would only be reported as an empty one.
    if (path.front() == '/') return "absolute path";
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // For "a//b" the first round gives "a" and the second, from index 2, an empty segment. For
        // "a/" the second round starts at the very end, where substr is still valid and also gives
        // an empty one.
        std::string_view seg = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (seg.empty()) return "empty segment in path";
        if (seg == ".") return "'.' segment in path";
        if (seg == "..") return "'..' segment in path";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

fs::path AssetDatabase::Resolve(std::string_view resourcePath) const {
    if (std::string fault = CheckPathForm(resourcePath); !fault.empty())
        throw LoadError("refused resource path " + Quoted(resourcePath) + ": " + fault);
    // Only paths that passed both checks are stored, so a hit needs no look at the disk. Refusals
    // are not stored and are worked out anew.
    if (auto it = resolved_.find(resourcePath); it != resolved_.end()) return it->second;
    fs::path p = Canonical(canonicalRoot_ / fs::path(std::string(resourcePath)));
    if (!IsInside(p, canonicalRoot_))
        throw LoadError("refused resource path " + Quoted(resourcePath) + ": it leads outside the asset folder");
    return resolved_.emplace(std::string(resourcePath), std::move(p)).first->second;
}

fs::file_type AssetDatabase::KindOf(std::string_view resourcePath, std::error_code& ec, bool lookAgain) const {
    if (!lookAgain)
        if (auto it = kinds_.find(resourcePath); it != kinds_.end()) return it->second;
    const fs::path file = Resolve(resourcePath);
    fs::file_type kind = fs::status(file, ec).type();
    if (kind == fs::file_type::not_found && fs::is_symlink(fs::symlink_status(file, ec))) kind = fs::file_type::symlink;
    // A look that failed is not kept: the next ask tries again and can say why.
    if (kind != fs::file_type::none && kind != fs::file_type::unknown) kinds_.insert_or_assign(std::string(resourcePath), kind);
    return kind;
}

bool AssetDatabase::Exists(std::string_view resourcePath, bool lookAgain) const {
    const std::string name(resourcePath);
    std::error_code ec;
    switch (KindOf(resourcePath, ec, lookAgain)) {
        case fs::file_type::regular: return true;
        case fs::file_type::not_found: return false;
        case fs::file_type::symlink: throw LoadError(name + ": a link that leads nowhere");
        case fs::file_type::directory: throw LoadError(name + ": a folder where a file should be");
        case fs::file_type::fifo: throw LoadError(name + ": a named pipe (FIFO), not a file");
        case fs::file_type::socket:
        case fs::file_type::block:
        case fs::file_type::character: throw LoadError(name + ": a device or socket, not a file");
        default: throw LoadError(name + ": cannot be looked at (" + ec.message() + ")");
    }
}

std::string AssetDatabase::ReadText(std::string_view resourcePath) const {
    const std::string name(resourcePath);
    // Reading touches the file anyway, so it looks again: a file gone since it was first
    // asked about is named as missing, not as unreadable.
    if (!Exists(resourcePath, true)) throw LoadError(name + ": no such file in the asset folder");
    try {
        return ReadWholeFile(Resolve(resourcePath), kMaxTextBytes);
    } catch (const FileReadError& e) {
        throw LoadError(name + ": " + e.Problem());
    }
}

fs::path AssetDatabase::FindPicture(const std::string& stem) const {
    // The order is the rule: with both ok.svg and ok.png present the SVG wins. Exists throws for a
    // folder named ok.svg, so the PNG is not tried then.
    for (const char* ext : {".svg", ".png"})
        if (Exists(stem + ext)) return Resolve(stem + ext);
    return {};
}

TexturePtr AssetDatabase::DecodePicture(const std::string& name, const fs::path& file, const PictureView& view) {
    // Checked and decoded through one reading, the format taken from the content: a header
    // claiming a huge size is refused before the decoder allocates it (or chews on it for
    // seconds), and what passes is what is drawn.
    DecodedPicture decoded = DecodePictureFile(file, view);
    if (!decoded.fault.empty()) throw LoadError(name + ": " + decoded.fault);
    // SVGs come out as RGBA32 already: a conversion would hold a map twice for a moment.
    SDL_Surface* rgba = decoded.surface.release();
    if (rgba->format->format != SDL_PIXELFORMAT_RGBA32 || SDL_MUSTLOCK(rgba)) {
        SDL_Surface* loaded = rgba;
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) throw LoadError(name + ": picture cannot be converted (" + SDL_GetError() + ")");
    }
    return std::make_shared<const Texture>(name, rgba, decoded.width, decoded.height);
}

namespace {

TexturePtr SizePicture(const std::string& name, const fs::path& file, const PictureView& view) {
    DecodedPicture sized = SizePictureFile(file, view);
    if (!sized.fault.empty()) throw LoadError(name + ": " + sized.fault);
    return std::make_shared<const Texture>(name, nullptr, sized.width, sized.height);
}

std::string SpriteKey(std::string_view atlas, std::string_view sprite) {
    return std::string(atlas) + "/" + std::string(sprite);
}

}  // namespace

TexturePtr AssetDatabase::Alive(const PictureKind& kind, std::string_view name, const PictureView& view) const {
    auto it = kind.entries.find(name);
    return it == kind.entries.end() || it->second.view != view ? nullptr : it->second.texture.lock();
}

TexturePtr AssetDatabase::LoadPicture(PictureKind& kind, const std::string& name, const PictureView& view) {
    if (auto it = kind.entries.find(name); it != kind.entries.end()) {
        if (it->second.missing) return nullptr;
        if (TexturePtr alive = Alive(kind, name, view)) return alive;
    }
    const fs::path file = FindPicture(kind.folder + name);
    TexturePtr tex;
    if (!file.empty()) tex = pixels_ ? pictures_.Take(name, file, view) : SizePicture(name, file, view);
    PictureEntry& entry = kind.entries[name];
    entry.texture = tex;
    entry.view = view;
    entry.missing = !tex;
    if (tex && keepTextures_) kept_.push_back(tex);
    if (auto it = kind.prepared.find(name); it != kind.prepared.end() && it->second.view == view) {
        it->second.texture = tex;
        it->second.file.clear();
    }
    return tex;
}

void AssetDatabase::Prepare(PictureKind& kind, const std::vector<std::pair<std::string, PictureView>>& wanted) {
    if (!pixels_ || !decodeAhead_) return;
    std::map<std::string, PreparedPicture, std::less<>> next;
    for (const auto& [name, view] : wanted) {
        if (next.contains(name)) continue;
        if (auto it = kind.prepared.find(name); it != kind.prepared.end() && it->second.view == view) {
            next.insert(kind.prepared.extract(it));
            continue;
        }
        PreparedPicture p{view, {}, Alive(kind, name, view)};
        if (!p.texture) {
            try {
                p.file = FindPicture(kind.folder + name);
            } catch (const LoadError&) {
                continue;  // a link out of the folder: asked for by name, it is refused there
            }
            if (p.file.empty()) continue;
            pictures_.Request(name, p.file, p.view);
        }
        next.emplace(name, std::move(p));
    }
    // Those no longer about to be needed go, unless a screen still shows them.
    for (auto& [name, p] : kind.prepared)
        if (!p.texture && !p.file.empty()) pictures_.Cancel(p.file);
    kind.prepared.swap(next);
}

TexturePtr AssetDatabase::LoadTexture(std::string_view resourcePath, const PictureView& view) {
    if (std::string fault = CheckPathForm(resourcePath); !fault.empty())
        throw LoadError("refused resource path " + Quoted(resourcePath) + ": " + fault);
    return LoadPicture(textures_, std::string(resourcePath), view);
}

void AssetDatabase::PrepareTextures(const std::vector<ShownPicture>& pictures) {
    std::vector<std::pair<std::string, PictureView>> wanted;
    for (const ShownPicture& p : pictures)
        if (!p.path.empty() && CheckPathForm(p.path).empty()) wanted.emplace_back(p.path, p.view);
    Prepare(textures_, wanted);
}

bool AssetDatabase::HasAtlas(std::string_view atlas) const {
    if (!CheckPathForm(atlas).empty()) return false;
    std::error_code ec;
    return KindOf("atlases/" + std::string(atlas), ec, false) == fs::file_type::directory;
}

bool AssetDatabase::HasSprite(std::string_view atlas, std::string_view sprite) const {
    if (!CheckPathForm(atlas).empty() || !CheckPathForm(sprite).empty()) return false;
    const std::string stem = "atlases/" + SpriteKey(atlas, sprite);
    return Exists(stem + ".svg") || Exists(stem + ".png");
}

std::vector<std::string> AssetDatabase::AtlasSprites(std::string_view atlas) const {
    std::vector<std::string> names;
    if (!HasAtlas(atlas)) return names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Resolve("atlases/" + std::string(atlas)), ec)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".svg" && p.extension() != ".png") continue;
        std::string name = p.stem().string();
        if (HasSprite(atlas, name) && (names.empty() || names.back() != name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

TexturePtr AssetDatabase::Sprite(std::string_view atlas, std::string_view sprite, bool ownPixels) {
    const std::string key = SpriteKey(atlas, sprite);
    for (std::string_view part : {atlas, sprite})
        if (std::string fault = CheckPathForm(part); !fault.empty())
            throw LoadError("refused sprite name " + Quoted(key) + ": " + fault);
    return LoadPicture(sprites_, key, ownPixels ? PictureView{} : spriteView_);
}

void AssetDatabase::SetSpriteScale(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) return;
    spriteView_.pixelsPerUnit = std::min(pixelsPerUnit, 1.0f);
}

void AssetDatabase::PrepareSprites(const std::vector<SpritePath>& sprites) {
    std::vector<std::pair<std::string, PictureView>> wanted;
    for (const SpritePath& s : sprites)
        if (CheckPathForm(s.atlas).empty() && CheckPathForm(s.sprite).empty())
            wanted.emplace_back(SpriteKey(s.atlas, s.sprite), spriteView_);
    Prepare(sprites_, wanted);
}

void AssetDatabase::HurrySprite(std::string_view atlas, std::string_view sprite) {
    if (!pixels_ || !CheckPathForm(atlas).empty() || !CheckPathForm(sprite).empty()) return;
    const std::string key = SpriteKey(atlas, sprite);
    if (Alive(sprites_, key, spriteView_)) return;
    if (fs::path file = FindPicture("atlases/" + key); !file.empty()) pictures_.Hurry(key, file, spriteView_);
}

namespace {
// Where a clip's file may be, in the order looked in: an effect, decoded whole when loaded,
// and the music, streamed as it plays. (Effects stay WAV: the mixer would decode an Ogg
// Vorbis one holding the device's lock, stalling whatever plays for as long.)
struct ClipFile {
    std::string_view folder;
    std::string_view extension;
    ClipForm form;
};
constexpr ClipFile kClipFiles[] = {
    {"sounds/", ".wav", ClipForm::Samples},
    {"music/", ".ogg", ClipForm::Stream},
};
}  // namespace

std::optional<std::pair<std::string, ClipForm>> AssetDatabase::FindClip(const std::string& name) const {
    for (const ClipFile& file : kClipFiles)
        if (std::string resource = std::string(file.folder) + name + std::string(file.extension); Exists(resource))
            return std::pair{std::move(resource), file.form};
    return std::nullopt;
}

AssetDatabase::LoadedClip AssetDatabase::LoadClip(const std::string& name, const std::string& resource,
                                                  const fs::path& file, ClipForm form) const {
    LoadedClip loaded;
    loaded.clip = audio_ ? audio_->LoadClip(name, file, form) : AudioClip::ReadLength(name, file, form);
    // SDL's error text is the loading thread's own.
    if (!loaded.clip)
        loaded.error = resource + ": not a readable " + (file.extension() == ".ogg" ? "Ogg Vorbis" : "WAV") +
                       " file (" + SDL_GetError() + ")";
    return loaded;
}

std::shared_ptr<AudioClip> AssetDatabase::Clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    if (std::string fault = CheckPathForm(name); !fault.empty())
        throw LoadError("refused clip name " + Quoted(name) + ": " + fault);
    const std::string key(name);
    LoadedClip loaded;
    if (auto ahead = clipsAhead_.find(key); ahead != clipsAhead_.end()) {
        loaded = ahead->second.get();
        clipsAhead_.erase(ahead);
    } else if (const auto found = FindClip(key)) {
        loaded = LoadClip(key, found->first, Resolve(found->first), found->second);
    }
    if (!loaded.error.empty()) throw LoadError(loaded.error);
    clips_.emplace(key, loaded.clip);
    return loaded.clip;
}

void AssetDatabase::PrepareClips() {
    // Without a thread of its own, each clip loads in place when first asked for.
    if (!kOwnThreads || clipLoader_.joinable()) return;
    std::error_code ec;
    // Names and files found here: the loading thread touches nothing of the database but
    // the attached audio system.
    std::vector<std::pair<std::string, fs::path>> clips;
    for (const auto& entry : fs::directory_iterator(canonicalRoot_ / "sounds", ec)) {
        const fs::path& p = entry.path();
        const std::string name = p.stem().string();
        // Only what Clip would find by that name (effects come first).
        if (p.extension() != ".wav" || !CheckPathForm(name).empty() || clips_.contains(name)) continue;
        try {
            if (Exists("sounds/" + name + ".wav") && Resolve("sounds/" + name + ".wav") == p) clips.emplace_back(name, p);
        } catch (const LoadError&) {
            // A link that leads outside the folder: asked for by name, it is refused there.
        }
    }
    std::sort(clips.begin(), clips.end());
    std::vector<std::promise<LoadedClip>> promises(clips.size());
    for (std::size_t i = 0; i < clips.size(); ++i) clipsAhead_.emplace(clips[i].first, promises[i].get_future());
    clipLoader_ = std::thread([this, clips = std::move(clips), promises = std::move(promises)]() mutable {
        for (std::size_t i = 0; i < clips.size(); ++i) {
            const auto& [name, file] = clips[i];
            promises[i].set_value(LoadClip(name, "sounds/" + name + ".wav", file, ClipForm::Samples));
        }
        SDL_TLSCleanup();  // SDL's error text of this thread, which SDL did not start
    });
}

fs::path AssetDatabase::FontPath() const {
    if (fontFile_) {
        std::error_code ec;
        if (!fs::is_regular_file(*fontFile_, ec))
            throw LoadError(fontFile_->string() + ": no such font file (this build of the game uses the system's copy)");
        return *fontFile_;
    }
    if (!Exists(kFontFile)) throw LoadError(std::string(kFontFile) + ": no such file in the asset folder");
    return Resolve(kFontFile);
}

namespace {

// Threads for the picture check beside the game's own: one core is left to that thread (which
// starts SDL, or goes on with the boot screen), the rest check, a few at most.
unsigned CheckThreads() {
    if constexpr (!kOwnThreads) {
        return 0;
    } else {
        unsigned cores = std::thread::hardware_concurrency();
#if defined(__linux__)
        cpu_set_t allowed;
        if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) cores = static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
        return std::clamp(cores, 2u, AssetDatabase::kMostCheckThreads + 1) - 1;
    }
}

}  // namespace

std::vector<PictureSweep::Entry> AssetDatabase::ListPictures() const {
    // The files in listing order; a folder that cannot be listed further takes its place in
    // that order as a fault of its own.
    std::vector<PictureSweep::Entry> entries;
    bool stopped = false;  // at a fault of the listing: nothing after it would be named
    for (const char* folder : {"atlases", "Resources"}) {
        std::error_code ec;
        const fs::path top = canonicalRoot_ / folder;
        if (!fs::is_directory(top, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(top, ec); !ec && !stopped && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string ext = it->path().extension().string();
            if (ext != ".svg" && ext != ".png") continue;
            std::string name = it->path().lexically_relative(canonicalRoot_).generic_string();
            try {
                // Through the one path check, so a link out of the folder is named as such.
                if (!Exists(name)) continue;
                fs::path file = Resolve(name);
                entries.push_back({std::move(name), std::move(file), {}});
            } catch (const LoadError& e) {
                entries.push_back({{}, {}, e.what()});
                stopped = true;
            }
        }
        if (ec && !stopped) {
            entries.push_back({{}, {}, std::string(folder) + ": cannot be listed (" + ec.message() + ")"});
            stopped = true;
        }
        if (stopped) break;
    }
    return entries;
}

void AssetDatabase::CheckPictures() const {
    // The caller checks too, beside the threads.
    PictureSweep(ListPictures(), CheckThreads() > 0 ? CheckThreads() - 1 : 0).Finish();
}

std::unique_ptr<PictureSweep> AssetDatabase::SweepPictures() const {
    return std::make_unique<PictureSweep>(ListPictures(), CheckThreads());
}

}  // namespace bv
