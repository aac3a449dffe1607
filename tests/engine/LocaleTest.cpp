// The catalogues' reader, their plural rules, and how the game picks the language.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/LoadError.h"
#include "engine/core/Log.h"
#include "engine/locale/Catalogue.h"
#include "engine/locale/Language.h"
#include "engine/locale/LanguageChoice.h"
#include "engine/locale/PluralRule.h"
#include "engine/locale/PoFile.h"
#include "engine/locale/Translator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "support/TempFolder.h"

namespace bv {
namespace {

// ---- plural rules ------------------------------------------------------------------------

struct RuleCase {
    // The value of a Plural-Forms header field, without the field's name.
    const char* forms;
    std::vector<std::pair<std::uint64_t, int>> expected;  // n, form
};

TEST(PluralRuleTest, EvaluatesTheRulesThatGettextCatalogueHeadersState) {
    // In the first three-form rule 22 gives 1: 22%10 is 2, and 22%100 is at least 20. 12 ends in 2
    // as well, but 12%100 is neither below 10 nor at least 20, so it gives 2. In the second rule
    // 111 gives 2, because its last digit is 1 but 111%100 is 11.
    const std::vector<RuleCase> cases = {
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {100, 1}}},
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}},
        {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
        // Polish and Russian: precedence of && over ||, nested choices, modulo.
        {"nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {12, 2}, {22, 1}, {25, 2}, {0, 2}}},
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {{1, 0}, {11, 2}, {21, 0}, {3, 1}, {13, 2}, {111, 2}}},
        // Arabic: six forms, five choices deep.
        {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;",
         {{0, 0}, {1, 1}, {2, 2}, {5, 3}, {15, 4}, {100, 5}, {103, 3}}},
        // Arithmetic, negation and spacing as a hand-written header may have them.
        {"  nplurals = 2 ;  plural = !(n - 1) ? 0 : (n * 2 + 1) / 0 ;", {{1, 0}, {2, 0}}},
        // A rule pointing past the last form gets the last.
        {"nplurals=2; plural=n;", {{0, 0}, {1, 1}, {5, 1}}},
    };
    for (const RuleCase& c : cases) {
        const PluralRule rule = PluralRule::Parse(c.forms);
        // The result is the index of the msgstr form to show. For n=2 the hand-written rule
        // reaches (2 * 2 + 1) / 0, and form 0 is expected: a division by zero in a catalogue must
        // not bring the game down.
        for (auto [n, form] : c.expected) EXPECT_EQ(rule.FormOf(n), form) << c.forms << " for n=" << n;
    }
    // A rule made without a header is English's: form 0 for 1, form 1 for 3.
    EXPECT_EQ(PluralRule().FormOf(1), 0);
    EXPECT_EQ(PluralRule().FormOf(3), 1);
}

TEST(PluralRuleTest, RefusesHeadersOutsideTheSubsetAndSaysWhy) {
    // The second text is a part of the message that has to appear. A single '=' or '&' is refused
    // because the operators are '==' and '&&', and 'm' because the variable is n. The last number
    // would fit a 64-bit n and is refused all the same.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"plural=(n != 1);", "expected 'nplurals=N"},
        {"nplurals=2; plural=(n != 1", "'(' without its ')'"},
        {"nplurals=2; plural=n ? 1;", "'?' without its ':'"},
        {"nplurals=2; plural=n = 1;", "unexpected '='"},
        {"nplurals=2; plural=m;", "unexpected 'm'"},
        {"nplurals=2; plural=n &;", "unexpected '&'"},
        {"nplurals=2; plural=;", "ends too soon"},
        {"nplurals=0; plural=0;", "nplurals must be 1 to 6"},
        {"nplurals=9; plural=0;", "nplurals must be 1 to 6"},
        {"nplurals=2; plural=99999999999;", "a number too large"},
    };
    for (auto [forms, why] : cases) {
        try {
            PluralRule::Parse(forms);
            // Reached when Parse returns instead of throwing. ADD_FAILURE does not end the test,
            // so the remaining cases still run.
            ADD_FAILURE() << forms << " was taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << forms << ": " << e.what();
        }
    }
    // Brackets nested deeper than any rule are refused, not recursed off the stack.
    const std::string deep = "nplurals=2; plural=" + std::string(10000, '(') + "n" + std::string(10000, ')') + ";";
    EXPECT_THROW(PluralRule::Parse(deep), std::invalid_argument);
    // Negations nest without any bracket, so a depth limit counted at '(' alone would not stop
    // this one.
    const std::string notted = "nplurals=2; plural=" + std::string(10000, '!') + "n;";
    EXPECT_THROW(PluralRule::Parse(notted), std::invalid_argument);
}

// ---- the .po reader --------------------------------------------------------------------------

constexpr const char* kHeader =
    "msgid \"\"\n"
    "msgstr \"\"\n"
    "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
    "\"Plural-Forms: nplurals=2; plural=(n > 1);\\n\"\n\n";

TEST(PoFileTest, ReadsEntriesWithContextsPluralsEscapesAndStringsOverLines) {
    const std::string text = std::string(kHeader) +
                             "# a translator's note\n"
                             "#. a developer's note\n"
                             "#: game/play/GameLayer.cpp:12\n"
                             "msgid \"NEXT\"\n"
                             "msgstr \"SUIVANT\"\n\n"
                             "msgctxt \"button\"\n"
                             "msgid \"NEXT\"\n"
                             "msgstr \"SUITE\"\n\n"
                             "msgid \"\"\n"
                             "\"Watch an ad for\\n\"\n"
                             "\"3 more rolls\"\n"
                             "msgstr \"Regarde une pub\\n\" \"pour 3 lancers\"\n\n"
                             "msgid \"Say \\\"hi\\\"\\t\\\\ \\x41\\102\"\n"
                             "msgstr \"Dis \\\"salut\\\"\"\n\n"
                             "msgid \"You have {0}\"\r\n"
                             "msgid_plural \"You have {0}\"\r\n"
                             "msgstr[0] \"Tu en as {0}\"\r\n"
                             "msgstr[1] \"Tu en as {0} !\"\r\n\n"
                             "#, fuzzy\n"
                             "msgid \"SHOP\"\n"
                             "msgstr \"MAGASIN\"\n\n"
                             "#~ msgid \"OLD\"\n"
                             "#~ msgstr \"VIEUX\"\n";
    const std::vector<PoEntry> entries = ReadPoFile(text, "fr.po");
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries[1].id, "NEXT");
    EXPECT_EQ(entries[1].line, 9);
    EXPECT_EQ(entries[2].context, "button");
    EXPECT_EQ(entries[2].forms, std::vector<std::string>{"SUITE"});
    // Strings that follow one another are joined with nothing between them, whether on separate
    // lines or on the same one as in this msgstr. The line break in the result comes from the \n
    // escape.
    EXPECT_EQ(entries[3].id, "Watch an ad for\n3 more rolls");
    EXPECT_EQ(entries[3].forms.front(), "Regarde une pub\npour 3 lancers");
    // \x41 is hexadecimal for 65, the letter A, and \102 is octal for 66, the letter B.
    EXPECT_EQ(entries[4].id, "Say \"hi\"\t\\ AB");
    EXPECT_EQ(entries[5].idPlural, "You have {0}");
    // The lines of this entry end in CR LF, and the CR must not get into the forms.
    EXPECT_EQ(entries[5].forms, (std::vector<std::string>{"Tu en as {0}", "Tu en as {0} !"}));
    // The reader only marks the entry as fuzzy; it is the Catalogue below that passes over it.
    EXPECT_TRUE(entries[6].fuzzy);
    EXPECT_FALSE(entries[5].fuzzy);

    // The same text, now by lookup. Context and id together form the key, so the two NEXT entries
    // do not clash, and an id that is not found comes back as it is.
    const Catalogue c = Catalogue::FromPo(text, "fr.po");
    EXPECT_EQ(c.Text("NEXT"), "SUIVANT");
    EXPECT_EQ(c.Text("NEXT", "button"), "SUITE");
    EXPECT_EQ(c.Text("SHOP"), "SHOP") << "a fuzzy entry shows the English";
    EXPECT_EQ(c.Text("OLD"), "OLD");
    EXPECT_EQ(c.Text("not there"), "not there");
    // The header's rule is n > 1, so 1 takes form 0 and 2 takes form 1.
    EXPECT_EQ(c.Plural("You have {0}", "You have {0}", 1), "Tu en as {0}");
    EXPECT_EQ(c.Plural("You have {0}", "You have {0}", 2), "Tu en as {0} !");
    EXPECT_EQ(c.Plural("{0} apple", "{0} apples", 1), "{0} apple") << "no entry: English's rule";
    // English's rule makes 0 a plural, where the header's n > 1 would have picked the singular.
    EXPECT_EQ(c.Plural("{0} apple", "{0} apples", 0), "{0} apples");
}

TEST(PoFileTest, ABrokenCatalogueIsRefusedNamingTheFileAndTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(kHeader) + "msgid \"A\"\nmsgstr \"B\n", "fr.po:7: a string without its closing double quote"},
        {std::string(kHeader) + "msgid \"A\"\nmsgstr \"a \"quoted\" B\"\n", "fr.po:7: a double quote inside"},
        {std::string(kHeader) + "msgid \"A\"\nmsgstr \"\\q\"\n", "fr.po:7: unknown escape \\q"},
        {std::string(kHeader) + "msgid \"A\"\nmsgtxt \"B\"\n", "fr.po:7: unknown keyword 'msgtxt'"},
        {std::string(kHeader) + "msgid \"A\"\n\nmsgid \"C\"\nmsgstr \"D\"\n", "fr.po:6: an entry without its msgstr"},
        {std::string(kHeader) + "msgid A\nmsgstr \"D\"\n", "fr.po:6: expected a string in double quotes"},
        {std::string(kHeader) + "msgstr \"B\"\n", "fr.po:6: msgstr without the msgid"},
        {"\"loose\"\n" + std::string(kHeader), "fr.po:1: a string outside any entry"},
        {std::string(kHeader) + "msgid \"A\"\nmsgid_plural \"As\"\nmsgstr \"B\"\n", "fr.po:8: a plural entry takes msgstr[0]"},
        {std::string(kHeader) + "msgid \"A\"\nmsgid_plural \"As\"\nmsgstr[1] \"B\"\n", "fr.po:8: expected msgstr[0], found msgstr[1]"},
        {std::string(kHeader) + "msgid \"A\"\nmsgid_plural \"As\"\nmsgstr[0] \"B\"\n", "fr.po:6: \"A\" has 1 plural forms, the header's Plural-Forms 2"},
        {std::string(kHeader) + "msgid \"A\"\nmsgstr \"B\"\n\nmsgid \"A\"\nmsgstr \"C\"\n", "fr.po:9: \"A\" is given twice"},
        {std::string(kHeader) + "msgid \"A\"\nmsgstr \"\xC3\x28\"\n", "fr.po:7: not UTF-8 text"},
        {std::string(kHeader) + "msgid \"A\"\nmsgstr \"\\303\"\n", "fr.po:7: an escape makes the string other than UTF-8"},
        {"msgid \"A\"\nmsgstr \"B\"\n", "fr.po: no header"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n", "fr.po:1: the header has no Plural-Forms"},
        {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\nPlural-Forms: nplurals=1; plural=0;\\n\"\n",
         "fr.po:1: the catalogue must be UTF-8"},
        {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n !=);\\n\"\n", "fr.po:1: plural expression"},
    };
    for (const auto& [text, message] : cases) {
        try {
            // A bad plural rule must arrive here as a LoadError with file and line, though
            // PluralRule::Parse itself throws std::invalid_argument, which this catch would not
            // take.
            Catalogue::FromPo(text, "fr.po");
            ADD_FAILURE() << "taken:\n" << text;
        } catch (const LoadError& e) {
            // rfind from position 0 can match only at the very start, so the message must begin
            // with the expected text and may go on after it.
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what() << "\nexpected: " << message;
        }
    }
}

// ---- speaking a language --------------------------------------------------------------------

class SpeakTest : public ::testing::Test {
protected:
    // The echo is a setting of Log as a whole, not of one test, so TearDown has to turn it on
    // again.
    void SetUp() override { Log::SetEchoToStderr(false); }
    void TearDown() override {
        // The language spoken is static state that outlives the fixture. Without this, tests run
        // later in the same process would start in the language left here.
        Translator::Speak(Language::English, Catalogue());
        Log::SetEchoToStderr(true);
    }
    // The asset folder's reader, as the game hands it over.
    Translator::ReadText Read() {
        // Each call replaces the database. The returned function holds this and looks assets_ up
        // when it runs, so it must not outlive the fixture, and one kept from an earlier call
        // would read through the newer database.
        assets_ = std::make_unique<AssetDatabase>(folder_.Root());
        return [this](const std::string& file) { return assets_->ReadText(file); };
    }
    // Declared before assets_ and so destroyed after it: the folder outlasts the database that
    // reads from it.
    test::TempFolder folder_{"locale"};
    std::unique_ptr<AssetDatabase> assets_;
};

TEST_F(SpeakTest, TextsComeFromTheCatalogueWithTheirFiguresAndFallBackToEnglish) {
    folder_.Write("locale/de.po", std::string(kHeader) +
                                      "msgid \"Floor {0} / {1}\"\nmsgstr \"{1} Etagen, jetzt {0}\"\n\n"
                                      "msgid \"You have {0}\"\nmsgid_plural \"You have {0}\"\n"
                                      "msgstr[0] \"Ein {0}\"\nmsgstr[1] \"Viele {0}\"\n");
    // This overload fetches the catalogue itself, here locale/de.po, and returns the language it
    // ended up speaking, which need not be the one asked for.
    EXPECT_EQ(Translator::Speak(Language::German, Read()), Language::German);
    EXPECT_EQ(Translator::Current(), Language::German);
    // Arguments are placed by their index, not by the order in which the placeholders appear, so a
    // translation may turn them round.
    EXPECT_EQ(FormatText(Tr("Floor {0} / {1}"), {"3", "70"}), "70 Etagen, jetzt 3");
    // TrN picks the form by n and also writes n into {0}, so no FormatText is needed.
    EXPECT_EQ(TrN("You have {0}", "You have {0}", 1), "Ein 1");
    EXPECT_EQ(TrN("You have {0}", "You have {0}", 0), "Ein 0") << "the header's rule: n > 1";
    EXPECT_EQ(TrN("You have {0}", "You have {0}", 5), "Viele 5");
    EXPECT_EQ(Tr("NEXT"), "NEXT");
    // The catalogue has no such entry, so English's two texts are used with English's rule, and
    // the number is still filled in.
    EXPECT_EQ(TrN("{0} DAMAGE", "{0} DAMAGES", 1), "1 DAMAGE");
    EXPECT_EQ(TrN("{0} DAMAGE", "{0} DAMAGES", 20), "20 DAMAGES");
    EXPECT_EQ(FormatText("{0}{2}{1}{9}", {"a", "b"}), "a{2}b{9}") << "a placeholder without an argument stays";
}

TEST_F(SpeakTest, AMissingOrBrokenCatalogueLeavesTheGameInEnglish) {
    // The msgstr lacks its closing quote, so French has a broken catalogue, while Korean has no
    // file at all: the loop covers one failure of each kind.
    folder_.Write("locale/fr.po", std::string(kHeader) + "msgid \"NEXT\"\nmsgstr \"SUIVANT\n");
    for (Language language : {Language::French, Language::Korean}) {
        // German is spoken first so that the fall back to English can be seen. If a failed Speak
        // merely left things as they were, Current() would still be German and NEXT would read
        // WEITER.
        Translator::Speak(Language::German, Catalogue::FromPo(std::string(kHeader) + "msgid \"NEXT\"\nmsgstr \"WEITER\"\n", "de.po"));
        EXPECT_EQ(Translator::Speak(language, Read()), Language::English) << CodeOf(language);
        EXPECT_EQ(Translator::Current(), Language::English);
        EXPECT_EQ(Tr("NEXT"), "NEXT");
    }
}

TEST_F(SpeakTest, LabelsSayTheirEnglishAgainInANewLanguageUnlessCodeHasReplacedIt) {
    Engine engine;
    SceneObject& root = engine.CreateObject("Screen");
    SceneObject& hidden = engine.CreateObject("Popup", &root);
    // The label kept sits under this inactive object, so SayAgainUnder has to walk hidden children
    // as well, or a popup opened later would show the old language.
    hidden.SetActive(false);
    Label& kept = engine.CreateObject("Next", &hidden).AddComponent<Label>();
    Label& replaced = engine.CreateObject("Count", &root).AddComponent<Label>();
    Label& plain = engine.CreateObject("Figure", &root).AddComponent<Label>();
    kept.SetEnglish("NEXT");
    replaced.SetEnglish("SHOP");
    replaced.text = "7";  // written by code since: it writes its own again
    // The text equals an id of the catalogue, yet it must stay: what counts is an English given
    // through SetEnglish, not a text that happens to match.
    plain.text = "NEXT";  // never given an English to keep
    const std::uint32_t before = Translator::Revision();
    Translator::Speak(Language::German, Catalogue::FromPo(std::string(kHeader) + "msgid \"NEXT\"\nmsgstr \"WEITER\"\n", "de.po"));
    // The revision differs after each change of language, so code that remembers the number can
    // tell that its texts are out of date.
    EXPECT_NE(Translator::Revision(), before);
    SayAgainUnder(root);
    EXPECT_EQ(kept.text, "WEITER") << "on a hidden object too";
    EXPECT_EQ(replaced.text, "7");
    EXPECT_EQ(plain.text, "NEXT");
    Translator::Speak(Language::English, Catalogue());
    // The label now shows WEITER, which is neither its English nor written by code. It has to know
    // that text as its own translation, otherwise this pass would take it for a replaced one and
    // leave it in German.
    SayAgainUnder(root);
    EXPECT_EQ(kept.text, "NEXT") << "and back";
}

TEST(LanguageTest, ALocaleNameGivesTheLanguageThePlayerReads) {
    // Either '_' or '-' may part the pieces, and a codeset after '.' or a modifier after '@' is
    // ignored. Regions without a catalogue of their own take the language's one, as pt_PT does.
    // For Chinese a script decides before the region: zh-Hans-HK is Simplified and zh-Hant-CN is
    // not, while zh-HK without a script gives nothing. nullopt means that no language fits, which
    // is kept apart from a locale that asks for English, such as C or POSIX.
    const std::vector<std::pair<const char*, std::optional<Language>>> cases = {
        {"pt_BR.UTF-8", Language::BrazilianPortuguese}, {"pt_PT", Language::BrazilianPortuguese},
        {"pt-BR", Language::BrazilianPortuguese},       {"de_AT", Language::German},
        {"de_CH.UTF-8@euro", Language::German},         {"de", Language::German},
        {"es_MX", Language::Spanish},                   {"fr_CA.utf8", Language::French},
        {"ja_JP.UTF-8", Language::Japanese},            {"ko-KR", Language::Korean},
        {"zh_CN.GB18030", Language::SimplifiedChinese}, {"zh_SG", Language::SimplifiedChinese},
        {"zh", Language::SimplifiedChinese},            {"zh-Hans-HK", Language::SimplifiedChinese},
        {"zh_TW.UTF-8", std::nullopt},                  {"zh-HK", std::nullopt},
        {"zh-Hant", std::nullopt},                      {"zh-Hant-CN", std::nullopt},
        {"en_GB.UTF-8", Language::English},             {"C", Language::English},
        {"C.UTF-8", Language::English},                 {"POSIX", Language::English},
        {"nl_NL", std::nullopt},                        {"", std::nullopt},
    };
    for (auto [name, language] : cases) EXPECT_EQ(LanguageOfLocale(name), language) << name;
    // The codes must read back as their own languages, since --lang takes the same names.
    for (Language l : kLanguages) EXPECT_EQ(LanguageOfLocale(CodeOf(l)), l) << "--lang " << CodeOf(l);
}

TEST(LanguageTest, TheSystemLocaleIsLcAllThenLcMessagesThenLang) {
    // An LC_ALL that is set but empty counts as unset and lets LC_MESSAGES through. LC_CTYPE is
    // not consulted, and with none of the three set the name is empty.
    const std::vector<std::pair<std::map<std::string, std::string>, std::string>> cases = {
        {{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "ja_JP"}}, "fr_FR"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "de_DE"}, {"LANG", "ja_JP"}}, "de_DE"},
        {{{"LANG", "ja_JP"}}, "ja_JP"},
        {{{"LC_CTYPE", "ko_KR"}}, ""},
        {{}, ""},
    };
    for (const auto& [env, name] : cases) {
        // Stands in for the real getenv, with nullptr for an unset variable and "" for an empty
        // one. The pointer belongs to the map's string, which lives through the loop's pass.
        auto getenv = [&env](const char* v) -> const char* {
            auto it = env.find(v);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(SystemLocaleName(getenv), name);
    }
}

TEST(LanguageTest, TheFlagOverridesThePlayersChoiceWhichOverridesTheLocale) {
    struct Case {
        // nullopt means that no flag was given, which differs from a flag naming an unknown
        // language.
        std::optional<std::string> flag;
        std::optional<Language> chosen;
        std::map<std::string, std::string> env;
        Language expected;
    };
    // An unknown flag such as "xx" gives English at once and does not fall through to the choice
    // or the locale, even when those name French. A locale that fits no language, like nl_NL, ends
    // in English too. A chosen English is a real choice and holds against a Japanese locale.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, {{"LANG", "de_AT.UTF-8"}}, Language::German},
        {std::nullopt, std::nullopt, {{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "de_DE"}}, Language::Japanese},
        {"ko", std::nullopt, {{"LC_ALL", "ja_JP.UTF-8"}}, Language::Korean},
        {"pt-BR", std::nullopt, {}, Language::BrazilianPortuguese},
        {"xx", std::nullopt, {{"LANG", "fr_FR"}}, Language::English},
        {std::nullopt, std::nullopt, {{"LANG", "nl_NL.UTF-8"}}, Language::English},
        {std::nullopt, std::nullopt, {{"LANG", "zh_TW.UTF-8"}}, Language::English},
        {std::nullopt, std::nullopt, {}, Language::English},
        // The player's choice beats the system's locale, and --lang beats both.
        {std::nullopt, Language::French, {{"LANG", "de_DE.UTF-8"}}, Language::French},
        {std::nullopt, Language::English, {{"LANG", "ja_JP.UTF-8"}}, Language::English},
        {"es", Language::French, {{"LANG", "de_DE.UTF-8"}}, Language::Spanish},
        {"xx", Language::French, {}, Language::English},
    };
    for (const Case& c : cases) {
        auto getenv = [&c](const char* v) -> const char* {
            auto it = c.env.find(v);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        // The flag and the choice are printed on failure because several cases share the same
        // expected language.
        EXPECT_EQ(ChooseLanguage(c.flag, c.chosen, getenv), c.expected)
            << c.flag.value_or("(no flag)") << " / " << (c.chosen ? CodeOf(*c.chosen) : "(no choice)");
    }
}

}  // namespace
}  // namespace bv
