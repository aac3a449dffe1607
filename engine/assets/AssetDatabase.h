#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Texture.h"

namespace bv {

class AudioClip;

/// The read-only asset folder. Every name from a data file is checked here: a resource path
/// that is absolute or has an empty, "." or ".." segment, a backslash, a colon or a NUL is
/// refused, and no resolved path may leave the folder.
class AssetDatabase {
public:
    explicit AssetDatabase(std::filesystem::path root);
    ~AssetDatabase();

    const std::filesystem::path& Root() const { return root_; }

    /// The file for a resource path (throws LoadError naming the path and the fault).
    std::filesystem::path Resolve(std::string_view resourcePath) const;
    /// Whole text of a file in the folder (throws LoadError when missing or unreadable).
    std::string ReadText(std::string_view resourcePath) const;

    /// A texture by resource path below "Resources" (extension .svg or .png looked up), cached;
    /// null when there is none.
    TexturePtr LoadTexture(std::string_view resourcePath);
    /// A sprite of an atlas (folder "atlases/<atlas>"), cached; null when there is none.
    TexturePtr Sprite(std::string_view atlas, std::string_view sprite);
    bool HasSprite(std::string_view atlas, std::string_view sprite);
    /// A sound clip by name (file "sounds/<name>.wav"), cached; null when there is none.
    std::shared_ptr<AudioClip> Clip(std::string_view name);
    /// The TTF font that labels use.
    std::filesystem::path FontPath() const;

private:
    std::filesystem::path root_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace bv
