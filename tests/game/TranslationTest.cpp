// The catalogues against the game: every text the templates, scenes and code show is in every
// catalogue with the same figures, every character of every translation has a glyph in the
// font that draws it, and every translated text fits the label that shows it.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/LocalPlatform.h"
#include "app/Options.h"
#include "app/SavingWatch.h"
#include "app/World.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/locale/PoFile.h"
#include "engine/locale/Translator.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontChoice.h"
#include "engine/scene/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRoot.h"
#include "game/combat/Monster.h"
#include "game/flow/GameManager.h"
#include "game/play/GameLayer.h"
#include "game/services/SettingsPopupLayer.h"
#include "game/services/Util.h"
#include "platform/local/LocalGames.h"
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
            if (plural) EXPECT_EQ(static_cast<int>(forms->size()), c.Rule().Count()) << CodeOf(language) << ": \"" << english << "\" needs its plural forms";
            for (const std::string& form : *forms)
                EXPECT_EQ(Placeholders(form), Placeholders(english))
                    << CodeOf(language) << ": \"" << form << "\" does not keep the figures of \"" << english << "\"";
        }
        // Nothing stale: a catalogue holds only what the game shows.
        const std::string text = test::ReadWholeFile(kAssets / CatalogueFileOf(language));
        const std::vector<PoEntry> entries = ReadPoFile(text, CatalogueFileOf(language));
        EXPECT_EQ(entries.size(), used.size() + 1) << CodeOf(language) << ".po holds entries the game does not show";
        for (const PoEntry& e : entries) {
            if (!e.id.empty()) EXPECT_TRUE(used.contains(e.id)) << CodeOf(language) << ".po:" << e.line << ": \"" << e.id << "\" is shown nowhere";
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
        if (!fonts.fallback.empty()) ASSERT_TRUE(fs::exists(fonts.fallback)) << fonts.fallback;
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

// ---- widths --------------------------------------------------------------------------------

/// How wide a label's text prints, in canvas units: its widest line at its font size. An
/// outline is left out: it may reach into the margin round the text, as the English's does.
float PrintedWidth(const Label& label, const Fonts& fonts) {
    const std::string& file = ChooseFontFile(fonts.main, fonts.fallback, label.fontSize, label.text);
    TTF_Font* font = FontCache::Get(file, label.fontSize);
    if (!font) return 1e9f;
    int widest = 0;
    std::size_t at = 0;
    while (at <= label.text.size()) {
        const auto end = std::min(label.text.find('\n', at), label.text.size());
        const std::string line = label.text.substr(at, end - at);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        at = end + 1;
    }
    return static_cast<float>(widest);
}

/// The game on the local stand-ins, undrawn, stepped through the moments whose texts show.
class Walk {
public:
    explicit Walk(std::vector<std::pair<std::string, int>> saved)
        : platform_(folder_.Root(), Options{}), world_(Setup(platform_)), engine_(world_.GetEngine()) {
        for (auto& [key, value] : saved) platform_.Store().SetInt(key, value);
        Util::SetRandSeed(5);
        world_.LoadScene("Main");
        Seconds(2.2);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) engine_.StepFixed();
    }
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60) && !done(); ++i) engine_.StepFixed();
        return done();
    }
    void Tap(const std::string& name) {
        SceneObject* o = engine_.Find(name);
        ASSERT_TRUE(o && world_.GetInput()->PressButton(*o)) << name << " is not a live button";
        Seconds(0.05);
    }
    /// Every label in the world, on objects hidden or shown (a popup's waits inactive).
    std::vector<Label*> Labels() {
        std::vector<Label*> all;
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            for (auto& c : o.Components())
                if (auto* l = dynamic_cast<Label*>(c.get())) all.push_back(l);
            for (auto& child : o.Children()) walk(*child);
        };
        std::set<SceneObject*> tops;
        engine_.VisitLive([&](SceneObject& o) {
            SceneObject* top = &o;
            while (top->Parent()) top = top->Parent();
            tops.insert(top);
            return true;
        });
        for (SceneObject* top : tops) walk(*top);
        return all;
    }
    LocalGames& Games() { return platform_.Games(); }

private:
    static WorldSetup Setup(LocalPlatform& platform) {
        WorldSetup setup;
        setup.assets = BV_ASSET_DIR;
        setup.output = WorldSetup::Output::Offscreen;
        setup.screen = {1080, 1920};
        setup.draw = WorldSetup::Draw::OnDemand;
        setup.store = &platform.Store();
        setup.services = platform.Services();
        setup.input = true;
        return setup;
    }
    test::TempFolder folder_{"translation"};
    LocalPlatform platform_;
    World world_;
    Engine& engine_;
};

class TextWidthTest : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        language_ = GetParam();
        Translator::Speak(language_, language_ == Language::English ? Catalogue() : CatalogueOf(language_));
        fonts_ = FontsOf(language_);
    }
    void TearDown() override {
        Translator::Speak(Language::English, Catalogue());
        Log::SetEchoToStderr(true);
    }
    // Every label with text in the world as it stands.
    void Check(Walk& walk, const char* moment) {
        for (Label* l : walk.Labels()) Check(*l, moment);
    }
    void Check(const Label& l, const char* moment) {
        if (l.text.empty() || l.width <= 0) return;
        ++checked_;
        const float w = PrintedWidth(l, fonts_);
        EXPECT_LE(w, static_cast<float>(l.width)) << CodeOf(language_) << ", " << moment << ": \"" << l.text << "\" prints " << w
                                                   << " wide in " << l.Object().name << ", " << l.width << " wide";
    }
    Language language_ = Language::English;
    Fonts fonts_;
    int checked_ = 0;
};

TEST_P(TextWidthTest, EveryTextFitsItsLabelOnEveryScreen) {
    {
        // Figures as wide as a player's game writes them: the top floor, two-digit stocks.
        Walk walk({{"Floor", 70}, {"DoubleDice", 99}, {"TripleDice", 99}});
        Check(walk, "home");
        walk.Tap("ShopBtn");
        walk.Seconds(1);
        Check(walk, "shop");
        walk.Tap("DoubleDiceX3Btn");
        walk.Seconds(1.3);
        Check(walk, "rewarded ad");
        walk.Seconds(4.5);
        Check(walk, "rewarded ad earned");
    }
    {
        // The settings with their longest values: the language list at every name, large text.
        Walk walk({});
        walk.Tap("SettingsBtn");
        walk.Seconds(0.5);
        walk.Tap("TextSizeRow");
        Check(walk, "settings");
        const Language spoken = Translator::Current();
        for (int i = 0; i < SettingsPopupLayer::LanguageChoiceCount(); ++i) {
            for (Label* l : walk.Labels())
                if (l->Object().name == "LanguageName") {
                    const std::optional<Language> choice = SettingsPopupLayer::LanguageChoiceAt(i);
                    l->text = SettingsPopupLayer::LanguageChoiceName(choice);
                    Fonts fonts = FontsOf(choice.value_or(spoken));
                    std::swap(fonts, fonts_);
                    Check(*l, "settings, language list");
                    std::swap(fonts, fonts_);
                }
        }
    }
    {
        Walk walk({{"Floor", 12}});
        walk.Tap("RankBtn");
        ASSERT_TRUE(walk.RunUntil([&] { return walk.Games().Overlay() != nullptr; }, 5)) << "no leaderboard";
        walk.Seconds(0.8);
        Check(walk, "leaderboard");
    }
    {
        Walk walk({{"Floor", 10}, {"TripleDice", 5}, {"CurDiceType", 2}});
        walk.Tap("PlayBtn");
        ASSERT_TRUE(walk.RunUntil([] { return GameLayer::Instance() && GameLayer::Instance()->PlayState == PlayStateType::ROLL; }, 5));
        walk.Seconds(0.7);
        // The play screen holds its popups from the start: floor cleared, conquered, game over.
        Check(walk, "play");
        Label* total = nullptr;
        for (Label* l : walk.Labels())
            if (l->Object().name == "RollTotal") total = l;
        ASSERT_NE(total, nullptr);
        // The widest total a roll writes: three gold sixes.
        total->text = "6 + 6 + 6 = " + TrN("{0} DAMAGE", "{0} DAMAGE", 18 * Monster::DamagePerHit);
        Check(*total, "roll total");
        GameLayer& layer = *GameLayer::Instance();
        layer.Monster->GetComponent<Monster>()->HP = 10;
        walk.Tap("DicePan");
        ASSERT_TRUE(walk.RunUntil([&] { return layer.PopupNextFloor->localScale.x == 1.0f; }, 10)) << "no floor-cleared popup";
        walk.Seconds(1);
        walk.Tap("NextFloorBtn");  // the run's first chance: an interstitial
        walk.Seconds(1);
        Check(walk, "interstitial");
    }
    EXPECT_GT(checked_, 40) << "too few labels measured: a moment was not reached";
}

TEST_P(TextWidthTest, TheSavingNoticeFitsTheNarrowestCanvas) {
    Label notice;
    notice.text = Tr(SavingWatch::NoticeLines);
    notice.fontSize = 48;
    notice.effect = TextEffect::Outline;
    notice.effectDistance = 2.5f;
    // As wide as the canvas less a margin; the canvas is 1080 units at its narrowest.
    notice.width = 1080 - 40;
    const float w = PrintedWidth(notice, fonts_);
    EXPECT_LE(w, static_cast<float>(notice.width)) << CodeOf(language_) << ": \"" << notice.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, TextWidthTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& l) { return std::string(CodeOf(l.param)); });

}  // namespace
}  // namespace bv
