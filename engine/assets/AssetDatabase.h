#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/PictureLoader.h"
#include "engine/assets/PicturePaths.h"
#include "engine/assets/PictureSweep.h"
#include "engine/assets/Texture.h"

namespace bv {

class AudioClip;
class AudioSystem;
enum class ClipForm;

/// The read-only asset folder. Every name from a data file is checked here: a resource path
/// that is absolute or has an empty, "." or ".." segment, a backslash, a colon or a NUL is
/// refused, and no resolved path may leave the folder (symbolic links included).
class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    /// The folder as given, and as resolved (what every file must stay inside).
    const std::filesystem::path& Root() const { return root_; }
    const std::filesystem::path& CanonicalRoot() const { return canonicalRoot_; }

    /// Why a resource path is refused, or empty when its form is fine. Checks the text only.
    static std::string CheckPathForm(std::string_view resourcePath);
    /// The file for a resource path (throws LoadError naming the path and the fault).
    std::filesystem::path Resolve(std::string_view resourcePath) const;
    /// True for a regular file at the resource path, false when nothing is there. Anything
    /// else there throws LoadError saying what it is (a folder, a FIFO, a device, a link that
    /// leads nowhere; a link out of the folder or a path of the wrong form is refused first).
    /// Asked once per name (the folder is read-only while the game runs); `lookAgain` asks the
    /// file system anew.
    bool Exists(std::string_view resourcePath, bool lookAgain = false) const;
    /// Whole text of a data file in the folder (throws LoadError when missing, unreadable,
    /// not a regular file, or larger than kMaxTextBytes).
    std::string ReadText(std::string_view resourcePath) const;
    static constexpr std::uintmax_t kMaxTextBytes = 16u << 20;

    /// A texture by resource path below "Resources" (extension .svg or .png looked up); null
    /// when there is none. A file that is there but cannot be decoded throws LoadError. An SVG
    /// is decoded as `view` shows it (the whole picture at its own size by default). It is kept
    /// while someone holds it (or it is prepared): a picture nobody shows is released.
    TexturePtr LoadTexture(std::string_view resourcePath, const PictureView& view = {});
    /// The textures about to be needed: those not in memory are decoded ahead on the picture
    /// threads, and all are kept until the next call names others. Paths that name no picture
    /// are passed over.
    void PrepareTextures(const std::vector<ShownPicture>& pictures);
    /// From now on every picture loaded stays in memory for this database's life, held or not:
    /// for a tool that plays many short-lived engines over one folder, each of which would
    /// otherwise read the same pictures again.
    void KeepTextures() { keepTextures_ = true; }
    /// From now on pictures come without pixels, their sizes read from their files (checked as
    /// at start, nothing drawn), and preparing is a hint that is not taken: for a world that is
    /// never drawn, where pixels would only be work thrown away.
    void SkipPixels() { pixels_ = false; }
    /// From now on preparing is a hint that is not taken, and each picture is decoded when
    /// first asked for: for a world drawn only now and then (a headless run, for its
    /// screenshots), where pictures decoded ahead would mostly wait in memory for nothing.
    void DecodeWhenAsked() { decodeAhead_ = false; }
    /// Whether preparing is taken at all: a caller can spare itself working out what to name.
    bool PreparesAhead() const { return pixels_ && decodeAhead_; }
    /// A sprite of an atlas (folder "atlases/<atlas>"); null when there is none. Kept, as a
    /// texture is, while someone holds it or it is prepared. At the sprite scale, or with
    /// `ownPixels` at its own size: for one shown larger than that, which would otherwise be
    /// stretched up from fewer pixels than it covers.
    TexturePtr Sprite(std::string_view atlas, std::string_view sprite, bool ownPixels = false);
    /// The sprites the next screens show: those not in memory are decoded ahead on the picture
    /// threads, and all are kept until the next call names others. Names of no picture are
    /// passed over.
    void PrepareSprites(const std::vector<SpritePath>& sprites);
    /// Puts a sprite's decode ahead of every other not begun (what the next frame must show);
    /// nothing for one in memory, or that does not exist.
    void HurrySprite(std::string_view atlas, std::string_view sprite);
    /// Sprites are decoded from now on at `pixelsPerUnit` output pixels a canvas unit (a unit
    /// being a pixel of a sprite's own), never finer than their own pixels: the output's scale,
    /// so that a small window holds no more pixels than it shows. A sprite held at another
    /// scale is decoded again when next asked for.
    void SetSpriteScale(float pixelsPerUnit);
    /// The scale sprites come at; widgets holding one at another ask again.
    float SpriteScale() const { return spriteView_.pixelsPerUnit; }
    /// The one place where a picture file becomes pixels, on whichever thread; `name` names it
    /// in the LoadError thrown for a file that cannot be decoded.
    static TexturePtr DecodePicture(const std::string& name, const std::filesystem::path& file, const PictureView& view);
    bool HasAtlas(std::string_view atlas) const;
    /// The names of an atlas's pictures (the files Sprite would find), in name order; none for
    /// an atlas that is not there.
    std::vector<std::string> AtlasSprites(std::string_view atlas) const;
    bool HasSprite(std::string_view atlas, std::string_view sprite) const;
    /// A sound clip by name, cached; null when there is none. Looked for as an effect,
    /// "sounds/<name>.wav" (decoded whole), then as music, "music/<name>.ogg" (Ogg Vorbis,
    /// streamed as it plays). Loaded through the attached audio system when there is one (so
    /// the mixer gets an effect's samples once, in its own format), else only its length is
    /// read.
    std::shared_ptr<AudioClip> Clip(std::string_view name);
    /// Loads every effect of the folder ahead, in name order, on a thread of its own, so that
    /// a screen's load does not spend reading and converting them on the game thread. Clip
    /// then takes a loaded one, or waits for it; what comes out, errors included, is what
    /// loading in place would give. (The music is only opened when asked for: nothing of it
    /// is decoded ahead.)
    void PrepareClips();
    /// The TTF font that labels use: the folder's own, or the file given to UseFontFile.
    /// Throws LoadError when that is not there: there is no quiet fall back to whatever the
    /// system has.
    std::filesystem::path FontPath() const;
    static constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";
    /// From now on the labels' font is `file`, outside the folder: for a build that uses the
    /// system's shared copy of the same font, named when the game was built.
    void UseFontFile(std::filesystem::path file) { fontFile_ = std::move(file); }
    /// Every picture below atlases/ and Resources/, checked without decoding (declared size,
    /// whole and undamaged), so a bad one stops the game at start and not when first drawn.
    /// Throws LoadError naming the first bad file. The files are checked on a few threads, as
    /// many as there are cores to spare beyond the caller's, and on the caller's.
    void CheckPictures() const;
    /// The same check going on beside the caller, which lists the files (main thread) and asks
    /// for the outcome when it must have it: the game checks so while its boot screen shows.
    std::unique_ptr<PictureSweep> SweepPictures() const;
    static constexpr unsigned kMostCheckThreads = 3;

    /// Clips loaded after this go through `audio` (which must outlive this database).
    void AttachAudio(AudioSystem* audio) { audio_ = audio; }

private:
    std::filesystem::path FindPicture(const std::string& stem) const;
    /// The pictures CheckPictures checks, in listing order.
    std::vector<PictureSweep::Entry> ListPictures() const;
    /// What is at a resource path (following links), looked at once per name unless `lookAgain`.
    std::filesystem::file_type KindOf(std::string_view resourcePath, std::error_code& ec, bool lookAgain) const;

    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
    std::optional<std::filesystem::path> fontFile_;
    // Names already resolved and found inside the folder: the folder is read-only, and every
    // instantiation asks again, so the links are followed once per name, not once per ask.
    mutable std::map<std::string, std::filesystem::path, std::less<>> resolved_;
    // What is at each name asked about, for the same reason: every template instantiated and
    // every sprite checked asks whether its file is there, and the answer cannot change. A
    // link that leads nowhere is kept as `symlink`.
    mutable std::map<std::string, std::filesystem::file_type, std::less<>> kinds_;
    AudioSystem* audio_ = nullptr;
    // The pictures of one kind (textures below "Resources/", sprites below "atlases/") by
    // name ("Maps/map01", "ui/button"), held by whoever shows them. Misses are cached too (an
    // entry marked missing), so asking every frame for a missing name stays cheap.
    struct PictureEntry {
        std::weak_ptr<const Texture> texture;
        PictureView view;
        bool missing = false;
    };
    // What a Prepare call named: kept until the next call of the same kind names others.
    struct PreparedPicture {
        PictureView view;
        std::filesystem::path file;  // set while being decoded ahead
        TexturePtr texture;          // null while it is being decoded
    };
    struct PictureKind {
        const char* folder;
        std::map<std::string, PictureEntry, std::less<>> entries;
        std::map<std::string, PreparedPicture, std::less<>> prepared;
    };
    PictureKind textures_{"Resources/", {}, {}};
    PictureKind sprites_{"atlases/", {}, {}};
    /// A picture by name: the one in memory, else decoded (or only sized, without pixels).
    TexturePtr LoadPicture(PictureKind& kind, const std::string& name, const PictureView& view);
    TexturePtr Alive(const PictureKind& kind, std::string_view name, const PictureView& view) const;
    void Prepare(PictureKind& kind, const std::vector<std::pair<std::string, PictureView>>& wanted);
    PictureView spriteView_;  // the whole picture, at the output's scale
    bool keepTextures_ = false;
    bool pixels_ = true;
    bool decodeAhead_ = true;
    std::vector<TexturePtr> kept_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
    // A clip, or the error that loading it gave.
    struct LoadedClip {
        std::shared_ptr<AudioClip> clip;
        std::string error;
    };
    /// The resource path of a clip's file and how it is held, or nothing when there is none.
    std::optional<std::pair<std::string, ClipForm>> FindClip(const std::string& name) const;
    LoadedClip LoadClip(const std::string& name, const std::string& resource, const std::filesystem::path& file,
                        ClipForm form) const;
    std::map<std::string, std::future<LoadedClip>, std::less<>> clipsAhead_;
    std::thread clipLoader_;
    // Last, so that the picture thread stops before anything else goes.
    PictureLoader pictures_{&AssetDatabase::DecodePicture};
};

}  // namespace bv
