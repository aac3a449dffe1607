#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bv {

/// The outside services' keys and identifiers, fixed when the game is built (CMake cache
/// variables). A value of the wrong form is reported at start-up; the game still runs, the
/// service concerned just won't recognise it.
struct BuildSettings {
    std::string attributionDevKey;
    std::string appId;
    std::string attributionReceiver;
    std::string adsSdkKey;
    std::string leaderboardId;

    /// The values this binary was built with.
    static const BuildSettings& Current();

    /// One line per value of the wrong form, naming the setting, the value and the form.
    std::vector<std::string> Problems() const;
    /// Logs each problem as an error. Returns true when all values have the right form.
    bool Validate() const;

    // The forms, each empty when fine or the reason when not.
    /// 22 ASCII letters, upper or lower case.
    static std::string CheckDevKey(std::string_view v);
    /// Reverse-domain form: two or more dot-separated labels, each a letter followed by
    /// letters, digits or underscores (com.example.game).
    static std::string CheckAppId(std::string_view v);
    /// The name of a scene object: not empty, no '/', no control characters, no spaces at the ends.
    static std::string CheckObjectName(std::string_view v);
    /// 86 characters of the URL-safe Base64 alphabet (letters, digits, '-' and '_').
    static std::string CheckAdsKey(std::string_view v);
    /// Printable ASCII without spaces, 1 to 100 characters.
    static std::string CheckLeaderboardId(std::string_view v);
};

}  // namespace bv
