/*
 * Checks the form of the identifiers compiled into the game, without asking any service whether it
 * knows them. Each Check function returns the reason a value fails, or an empty string when it
 * passes; Problems runs them over the five settings and turns the reasons into log lines, and
 * Validate logs those and reports whether there were none.
 */
#include "platform/BuildSettings.h"

#include "engine/core/Log.h"
#include "platform/local/ServiceRecorder.h"

namespace bv {

namespace {
// Plain range tests keep to ASCII whatever the locale, and accept a negative char, which
// std::isalpha must not be given.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

const BuildSettings& BuildSettings::Current() {
    static const BuildSettings settings{BV_ATTRIBUTION_DEV_KEY, BV_APP_ID, BV_ATTRIBUTION_RECEIVER, BV_ADS_SDK_KEY,
                                        BV_LEADERBOARD_ID};
    return settings;
}

std::string BuildSettings::CheckDevKey(std::string_view v) {
    if (v.size() != 22) return "has " + std::to_string(v.size()) + " characters, not 22";
    for (char c : v)
        if (!IsLetter(c)) return "holds '" + std::string(1, c) + "', not only ASCII letters";
    return {};
}

std::string BuildSettings::CheckAppId(std::string_view v) {
    if (v.empty()) return "is empty";
    int labels = 0;
    size_t start = 0;
    // Takes one label per turn: com.example.game has dots at 3 and 11 and gives three labels. A
    // trailing dot, as in com.game., leaves start at the end of the text, where substr gives an
    // empty label, which is refused.
    while (true) {
        const size_t dot = v.find('.', start);
        std::string_view label = v.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty()) return "has an empty label";
        if (!IsLetter(label.front())) return "has a label that does not start with a letter";
        for (char c : label)
            if (!IsLetter(c) && !IsDigit(c) && c != '_') return "holds '" + std::string(1, c) + "'";
        ++labels;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (labels < 2) return "is not in reverse-domain form (like com.example.game)";
    return {};
}

std::string BuildSettings::CheckObjectName(std::string_view v) {
    if (v.empty()) return "is empty";
    if (v.front() == ' ' || v.back() == ' ') return "starts or ends with a space";
    for (char c : v) {
        if (c == '/') return "holds '/', which separates object names in a path";
        // Where char is signed, the bytes of a non-ASCII UTF-8 letter are negative; the cast keeps
        // them from counting as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "holds a control character";
    }
    return {};
}

std::string BuildSettings::CheckAdsKey(std::string_view v) {
    if (v.size() != 86) return "has " + std::to_string(v.size()) + " characters, not 86";
    for (char c : v)
        if (!IsLetter(c) && !IsDigit(c) && c != '-' && c != '_')
            return "holds '" + std::string(1, c) + "', outside the URL-safe Base64 alphabet";
    return {};
}

std::string BuildSettings::CheckLeaderboardId(std::string_view v) {
    if (v.empty() || v.size() > 100) return "has " + std::to_string(v.size()) + " characters, not 1 to 100";
    // Bytes above 0x7f fail either way: as a signed char they are negative and so below the space,
    // as an unsigned one they are above '~'.
    for (char c : v)
        if (c <= ' ' || c > '~') return "holds a space or a character outside printable ASCII";
    return {};
}

std::vector<std::string> BuildSettings::Problems() const {
    struct Item {
        const char* name;
        // Refers to the member itself, so the table must not outlive this object.
        const std::string& value;
        std::string (*check)(std::string_view);
        bool secret;  // a key: logged masked even when wrong, as it may be nearly right
    };
    const Item items[] = {
        {"BV_ATTRIBUTION_DEV_KEY", attributionDevKey, &CheckDevKey, true},
        {"BV_APP_ID", appId, &CheckAppId, false},
        {"BV_ATTRIBUTION_RECEIVER", attributionReceiver, &CheckObjectName, false},
        {"BV_ADS_SDK_KEY", adsSdkKey, &CheckAdsKey, true},
        {"BV_LEADERBOARD_ID", leaderboardId, &CheckLeaderboardId, false},
    };
    std::vector<std::string> out;
    // A check stops at its first fault, so a setting gives at most one line.
    for (const Item& i : items)
        if (std::string fault = i.check(i.value); !fault.empty())
            out.push_back(std::string("build setting ") + i.name + " " +
                          (i.secret ? ServiceRecorder::Masked(i.value) : "\"" + i.value + "\"") + " " + fault);
    return out;
}

bool BuildSettings::Validate() const {
    const auto problems = Problems();
    for (const auto& p : problems) Log::Error(p);
    return problems.empty();
}

}  // namespace bv
