// The catalogues against the game: every text the templates, scenes and code show is in every
// catalogue with the same figures, and every character of every translation has a glyph in
// the font that draws it. That every text fits the label that shows it, TextFitTest holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/SavingWatch.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Json.h"
#include "engine/locale/PoFile.h"
#include "engine/locale/Translator.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontChoice.h"
#include "game/services/SettingsPopupLayer.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = BV_ASSET_DIR;
const fs::path kSource = kAssets.parent_path();

Catalogue CatalogueOf(Language language) {
    const std::string file = CatalogueFileOf(language);
    return Catalogue::FromPo(test::ReadWholeFile(kAssets / file), file);
}

std::vector<Language> Translated() { return {kLanguages.begin() + 1, kLanguages.end()}; }

// ---- what the game shows -----------------------------------------------------------------

/// A text with a word in it (two letters in a row) is one to translate; figures and signs
/// ("+3", " X  0", "×2") are not.
bool HasWord(const std::string& text) { return std::regex_search(text, std::regex("[A-Za-z]{2}")); }

void CollectLabelTexts(const Json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "Label" && j.contains("text") && j["text"].is_string() && HasWord(j["text"]))
            out.insert(j["text"].get<std::string>());
        for (const auto& [key, value] : j.items()) CollectLabelTexts(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) CollectLabelTexts(value, out);
    }
}

std::string Unescape(const std::string& literal) {
    std::string out;
    for (std::size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] != '\\' || i + 1 == literal.size()) {
            out += literal[i];
            continue;
        }
        const char e = literal[++i];
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    }
    return out;
}

/// The English of every text the game shows: the labels of the templates and scenes, and
/// the literals the code hands to Tr, TrN and Label::SetEnglish (with whether it asks for a
/// plural).
std::map<std::string, bool> UsedTexts() {
    std::map<std::string, bool> used;
    std::set<std::string> labels;
    for (const char* folder : {"templates", "scenes"})
        for (const auto& f : fs::directory_iterator(kAssets / folder))
            CollectLabelTexts(Json::parse(test::ReadWholeFile(f.path())), labels);
    for (const std::string& t : labels) used[t] = false;
    const std::regex call(R"re(\b(Tr|TrN|SetEnglish)\("((?:[^"\\]|\\.)*)")re");
    for (const char* folder : {"app", "game", "platform", "engine"}) {
        for (const auto& f : fs::recursive_directory_iterator(kSource / folder)) {
            if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
            const std::string code = test::ReadWholeFile(f.path());
            for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it)
                used[Unescape((*it)[2])] = (*it)[1] == "TrN";
        }
    }
    // A constant handed to Tr by name.
    used[SavingWatch::NoticeLines] = false;
    return used;
}

std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> out;
    const std::regex p(R"(\{[0-9]\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), p); it != std::sregex_iterator(); ++it) out.insert(it->str());
    return out;
}

TEST(TranslationTest, EveryTextShownIsInEveryCatalogueWithTheSameFigures) {
    const std::map<std::string, bool> used = UsedTexts();
    ASSERT_GT(used.size(), 30u) << "the scan found too few texts to be looking in the right places";
    ASSERT_TRUE(used.contains("Tap to stop!") && used.at("You have {0}")) << "the scan missed a template or a TrN";
    for (Language language : Translated()) {
        const Catalogue c = CatalogueOf(language);
        for (const auto& [english, plural] : used) {
            const std::vector<std::string>* forms = c.Forms(english);
            if (!forms) {
                ADD_FAILURE() << CodeOf(language) << ".po lacks \"" << english << "\"";
                continue;
            }
            if (plural) {
                EXPECT_EQ(static_cast<int>(forms->size()), c.Rule().Count()) << CodeOf(language) << ": \"" << english << "\" needs its plural forms";
            }
            for (const std::string& form : *forms)
                EXPECT_EQ(Placeholders(form), Placeholders(english))
                    << CodeOf(language) << ": \"" << form << "\" does not keep the figures of \"" << english << "\"";
        }
        // Nothing stale: a catalogue holds only what the game shows.
        const std::string text = test::ReadWholeFile(kAssets / CatalogueFileOf(language));
        const std::vector<PoEntry> entries = ReadPoFile(text, CatalogueFileOf(language));
        EXPECT_EQ(entries.size(), used.size() + 1) << CodeOf(language) << ".po holds entries the game does not show";
        for (const PoEntry& e : entries) {
            if (!e.id.empty()) {
                EXPECT_TRUE(used.contains(e.id)) << CodeOf(language) << ".po:" << e.line << ": \"" << e.id << "\" is shown nowhere";
            }
        }
    }
}

// ---- fonts -------------------------------------------------------------------------------

struct Fonts {
    std::string main;
    std::string fallback;
};

Fonts FontsOf(Language language) {
    Fonts f{(kAssets / AssetDatabase::kFontFile).string(), {}};
    if (!FallbackFontOf(language).empty()) f.fallback = (kAssets / FallbackFontOf(language)).string();
    return f;
}

/// Every form of every entry, its figures filled in as the game fills them.
std::vector<std::string> ShownForms(const Catalogue& c, const std::map<std::string, bool>& used) {
    std::vector<std::string> out;
    for (const auto& [english, plural] : used)
        if (const auto* forms = c.Forms(english))
            for (const std::string& form : *forms) out.push_back(FormatText(form, {"1234567890", "2027-01-02 10:33", "Brimvault Games"}));
    return out;
}

TEST(TranslationTest, EveryCharacterOfEveryTranslationHasAGlyphInTheFontThatDrawsIt) {
    const auto used = UsedTexts();
    for (Language language : Translated()) {
        const Fonts fonts = FontsOf(language);
        if (!fonts.fallback.empty()) {
            ASSERT_TRUE(fs::exists(fonts.fallback)) << fonts.fallback;
        }
        for (const std::string& text : ShownForms(CatalogueOf(language), used)) {
            const std::string& file = ChooseFontFile(fonts.main, fonts.fallback, 48, text);
            EXPECT_TRUE(ProvidesAll(FontCache::Get(file, 48), text))
                << CodeOf(language) << ": \"" << text << "\" has a character that " << fs::path(file).filename() << " lacks";
        }
    }
}

// The settings list every language under its own name, drawn in its own font whatever the
// game speaks (the CJK fonts hold their language's name besides their catalogue).
TEST(TranslationTest, EveryLanguagesOwnNameHasItsGlyphsInItsOwnFont) {
    for (Language language : kLanguages) {
        const Fonts fonts = FontsOf(language);
        const std::string name = SettingsPopupLayer::LanguageChoiceName(language);
        const std::string& file = ChooseFontFile(fonts.main, fonts.fallback, 48, name);
        EXPECT_TRUE(ProvidesAll(FontCache::Get(file, 48), name))
            << name << " has a character that " << fs::path(file).filename() << " lacks";
    }
}

TEST(TranslationTest, TheLatinLanguagesDrawInTheLabelFontAndCjkInTheirOwn) {
    const std::string english = "Climb the tower of dice!";
    for (Language language : kLanguages) {
        const Fonts fonts = FontsOf(language);
        const Catalogue c = language == Language::English ? Catalogue() : CatalogueOf(language);
        const std::string text(c.Text(english));
        const bool cjk = language == Language::Japanese || language == Language::SimplifiedChinese || language == Language::Korean;
        EXPECT_EQ(ChooseFontFile(fonts.main, fonts.fallback, 48, text), cjk ? fonts.fallback : fonts.main) << CodeOf(language);
    }
}

}  // namespace
}  // namespace bv
