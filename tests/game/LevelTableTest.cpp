/*
 * Drives the level table from its JSON text up to the main scene. The text is parsed directly
 * first, to pin down what is accepted, what is a fault and what is merely a warning. The same
 * faults are then followed through the callers: Read throws them, Load logs them and returns an
 * empty table, and the scene loader turns them into a LoadError and keeps them as its fatal error.
 * Most inputs are built by Table, which spoils one row of an otherwise plain table so that a fault
 * can be traced to that row.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "tests/game/FlowTestSupport.h"

namespace bv {
namespace {

using test::FlowWorld;
namespace fs = std::filesystem;

/// A table text of `rows` plain rows, with `patch` applied to row `at` (0-based) as raw JSON.
std::string Table(int rows, int at = -1, const std::string& patch = {}) {
    std::string t = "{\"LevelInfos\": [";
    for (int i = 0; i < rows; ++i) {
        if (i) t += ",";
        // The patch replaces the whole row instead of being merged into it, so keys it leaves out
        // are absent from that row. With the default `at` of -1 no index matches and the rows are
        // all plain.
        t += i == at ? patch
                     : "{\"Floor\": " + std::to_string(i + 1) +
                           ", \"Map\": \"Maps/map01\", \"Monster\": \"Monsters/slime\", \"HP\": 50, \"RollCount\": 5}";
    }
    // The text ends in exactly these two characters, which the test of rows past the seventieth
    // relies on to insert one more row.
    return t + "]}";
}

// Gives the fault's message, or "no error" when the text parses. Only LevelTableError is caught,
// so an exception of another type escapes and fails the calling test.
std::string FaultOf(const std::string& text) {
    try {
        GameDataInfo::Parse(text, "Brimvault.json");
    } catch (const LevelTableError& e) {
        return e.what();
    }
    return "no error";
}

TEST(LevelTableTest, ShippedTableHasSeventyPlayableRowsWithHitPointsThatNeverFall) {
    AssetDatabase assets(BV_ASSET_DIR);
    const GameDataInfo data = GameDataInfo::Parse(assets.ReadText("Brimvault.json"), "Brimvault.json");
    ASSERT_EQ(data.LevelInfos.size(), 70u);
    // The streamed [0] is evaluated only when the expectation fails, that is when there is at
    // least one warning, so it never indexes an empty list.
    EXPECT_TRUE(data.Warnings(assets, "Brimvault.json").empty()) << data.Warnings(assets, "Brimvault.json")[0];

    // How hard the floors are is the curve test's business; here only the table's shape.
    for (size_t i = 0; i < data.LevelInfos.size(); ++i) {
        const LevelInfo& r = data.LevelInfos[i];
        EXPECT_EQ(r.Floor, static_cast<int>(i + 1));
        EXPECT_EQ(r.HP % 10, 0) << "each strike takes 10";
        // Ten floors share a map: indexes 0 to 9 give map01, index 10 gives map02 and index 69
        // gives map07.
        EXPECT_EQ(r.Map, "Maps/map0" + std::to_string(i / 10 + 1));
        if (i > 0) {
            EXPECT_GE(r.HP, data.LevelInfos[i - 1].HP) << "floor " << i + 1;
        }
    }
}

TEST(LevelTableTest, KeysMatchInAnyCaseUnknownOnesAreIgnoredAndAbsentOnesStayEmpty) {
    const std::string rows[] = {
        R"({"floor": 9, "MAP": "Maps/map02", "monster": "Monsters/bat", "hp": 120, "rollcount": 6, "Boss": true})",
        R"({"Map": "Maps/map03"})",
        R"({})",
    };
    // The top-level key is in lower case too, so the matching in any case is checked on the root
    // object as well as in the rows.
    std::string text = R"({"levelinfos": [)" + rows[0] + "," + rows[1] + "," + rows[2];
    // Three rows are written by hand and 67 added here, because a table of fewer than 70 rows is
    // itself a fault.
    for (int i = 3; i < 70; ++i) text += R"(,{"Floor": 1})";
    text += R"(], "Version": 3})";
    const GameDataInfo data = GameDataInfo::Parse(text, "Brimvault.json");
    ASSERT_EQ(data.LevelInfos.size(), 70u);
    const LevelInfo& a = data.LevelInfos[0];
    EXPECT_EQ(a.Floor, 9) << "rows are taken by position, whatever their Floor says";
    EXPECT_EQ(a.Map, "Maps/map02");
    EXPECT_EQ(a.Monster, "Monsters/bat");
    EXPECT_EQ(a.HP, 120);
    EXPECT_EQ(a.RollCount, 6);
    const LevelInfo& b = data.LevelInfos[1];
    // Absent numbers read as 0 and absent strings as empty. The Floor of 0 also shows that the
    // row's position is not filled in for a missing number.
    EXPECT_EQ(b.Floor, 0);
    EXPECT_EQ(b.Map, "Maps/map03");
    EXPECT_EQ(b.Monster, "");
    EXPECT_EQ(b.HP, 0);
    EXPECT_EQ(b.RollCount, 0);
    EXPECT_EQ(data.LevelInfos[2].Map, "");
}

TEST(LevelTableTest, RowsPastTheSeventiethAreNeverRead) {
    std::string text = Table(70);
    // Inserting two characters before the end puts the new row inside the array, just before "]}",
    // as row 71. Its HP is a string, which would be a fault in a row that is read, so parsing
    // without an exception proves that the row was skipped.
    text.insert(text.size() - 2, R"(,{"HP": "not read"})");
    const GameDataInfo data = GameDataInfo::Parse(text, "Brimvault.json");
    EXPECT_EQ(data.LevelInfos.size(), 70u);
}

TEST(LevelTableTest, FaultsNameTheFileTheRowTheKeyAndWhatWasFound) {
    struct Case {
        std::string text;
        std::vector<std::string> mentions;
    };
    // Rows are patched by 0-based index but reported from 1, so index 4 is "row 5 (floor 5)".
    // Integers meet two limits: 2147483648 is one more than 32 bits hold, while -2147483648 fits
    // and fails only the range from 0 to 1000000000. A repeated key is also reported in two ways:
    // the same spelling twice is named without a row, and spellings that differ in case are named
    // with theirs.
    const Case cases[] = {
        {"", {"Brimvault.json", "not valid JSON"}},
        {"{\"LevelInfos\": [", {"Brimvault.json", "not valid JSON"}},
        {"[1, 2]", {"Brimvault.json", "\"LevelInfos\"", "an array"}},
        {"{\"Levels\": []}", {"Brimvault.json", "\"LevelInfos\" is missing"}},
        {"{\"LevelInfos\": {}}", {"Brimvault.json", "expected an array", "an object"}},
        {Table(69), {"Brimvault.json", "69 rows", "70"}},
        {Table(70, 4, "7"), {"Brimvault.json", "row 5 (floor 5)", "expected an object", "the whole number 7"}},
        {Table(70, 2, R"({"HP": "lots"})"), {"row 3 (floor 3)", "key \"HP\"", "whole number", "the string \"lots\""}},
        {Table(70, 2, R"({"hp": 12.5})"), {"row 3", "key \"hp\"", "the number 12.5"}},
        {Table(70, 0, R"({"RollCount": 2147483648})"), {"row 1 (floor 1)", "\"RollCount\"", "2147483648", "32 bits"}},
        {Table(70, 0, R"({"HP": -2147483649})"), {"row 1", "\"HP\"", "-2147483649", "32 bits"}},
        {Table(70, 69, R"({"Floor": null})"), {"row 70 (floor 70)", "\"Floor\"", "null"}},
        {Table(70, 8, R"({"Map": 3})"), {"row 9", "key \"Map\"", "the whole number 3"}},
        {Table(70, 8, R"({"Map": "../../etc/passwd"})"), {"row 9", "\"Map\"", "../../etc/passwd", "'..'"}},
        {Table(70, 8, R"({"Monster": "/tmp/x"})"), {"row 9", "\"Monster\"", "absolute"}},
        {Table(70, 8, R"({"Monster": "Monsters\\slime"})"), {"row 9", "\"Monster\"", "backslash"}},
        {Table(70, 8, R"({"Map": "Maps//map01"})"), {"row 9", "\"Map\"", "empty segment"}},
        {Table(70, 8, R"({"MAP": "C:/x"})"), {"row 9", "\"MAP\"", "colon"}},
        {Table(70, 0, R"({"HP": 1e400})"), {"Brimvault.json: the number 1e400 is too large"}},
        {Table(70, 0, R"({"HP": -2147483648})"), {"row 1", "\"HP\"", "-2147483648 is outside 0 to 1000000000"}},
        {Table(70, 0, R"({"RollCount": 10001})"), {"row 1", "\"RollCount\"", "outside 0 to 10000"}},
        {Table(70, 3, R"({"HP": 10, "HP": 20})"), {"Brimvault.json: the key \"HP\" appears twice"}},
        {Table(70, 3, R"({"HP": 10, "hp": 20})"), {"row 4 (floor 4)", "given twice"}},
        {"{\"LevelInfos\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         {"Brimvault.json: nested deeper than 64 levels"}},
    };
    // The fragments are looked for one by one, so their order and the wording between them may
    // change without breaking the test.
    for (const Case& c : cases) {
        const std::string fault = FaultOf(c.text);
        for (const std::string& m : c.mentions)
            EXPECT_NE(fault.find(m), std::string::npos) << "'" << m << "' not in: " << fault;
    }
    // An absent path is only a missing picture: a warning at start-up, not a fault.
    EXPECT_EQ(FaultOf(Table(70, 0, R"({"Map": "", "HP": 10, "RollCount": 1})")), "no error");
}

TEST(LevelTableTest, WarningsNameRowsWithMissingPicturesOrNothingToPlay) {
    AssetDatabase assets(BV_ASSET_DIR);
    const GameDataInfo data = GameDataInfo::Parse(
        Table(70, 3, R"({"Map": "Maps/nowhere", "Monster": "Monsters/slime", "HP": 0, "RollCount": 5})"),
        "Brimvault.json");
    // Row 4 has two troubles, a map that is not there and no hit points, yet one warning is
    // expected: troubles are gathered per row, not listed one by one.
    const auto warnings = data.Warnings(assets, "Brimvault.json");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("row 4 (floor 4)"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Maps/nowhere"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("HP 0"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("Monsters/slime"), std::string::npos) << "its monster is there";
}

TEST(LevelTableTest, ReadNamesTheTablesPathOrTheAssetFoldersFault) {
    FlowWorld world;
    const std::string path = (world.assetsDir / LevelTable::File).string();
    struct Case {
        const char* what;
        std::optional<std::string> table;  // none: no file at all
        std::string fault;
    };
    // The first two faults begin with the table's full path, as the file was found and read; the
    // missing file is named by its bare name.
    for (const Case& c : {Case{"broken", Table(70, 9, R"({"HP": -1})"), path + ": row 10 (floor 10)"},
                          Case{"short", Table(3), path + ": key \"LevelInfos\": 3 rows"},
                          Case{"missing", std::nullopt, "Brimvault.json: no such file in the asset folder"}}) {
        SCOPED_TRACE(c.what);
        if (c.table)
            world.WriteTable(*c.table);
        else
            fs::remove(world.assetsDir / LevelTable::File);
        try {
            LevelTable::Read(*world.assets);
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "no error";
        } catch (const LevelTableError& e) {
            // rfind with position 0 can match only at the very start, so this requires the message
            // to begin with the expected fault.
            EXPECT_EQ(std::string(e.what()).rfind(c.fault, 0), 0u) << e.what();
        }
    }
}

TEST(LevelTableTest, RowsOfFloorsPastEitherEndAreTheNearest) {
    AssetDatabase assets(BV_ASSET_DIR);
    const LevelTable table = LevelTable::Read(assets);
    // Asserted, not just expected, because the loop below indexes the rows up to 69.
    ASSERT_EQ(table.Rows(), GameDataInfo::FloorCount);
    const auto& rows = table.Data().LevelInfos;
    // Pairs of a floor and the 0-based row it must give. Inside the table that is floor - 1, as 35
    // gives 34; 0 and -4 are held at row 0, and 71 and 1000 at row 69.
    for (auto [floor, row] : {std::pair{1, 0}, std::pair{35, 34}, std::pair{70, 69}, std::pair{0, 0},
                              std::pair{-4, 0}, std::pair{71, 69}, std::pair{1000, 69}}) {
        EXPECT_EQ(table.RowOfFloor(floor).Floor, rows[static_cast<size_t>(row)].Floor) << floor;
        EXPECT_EQ(table.RowOfFloor(floor).HP, rows[static_cast<size_t>(row)].HP) << floor;
    }
}

TEST(LevelTableTest, LoadLogsWhatReadWouldThrowAndGoesOnWithoutFloors) {
    FlowWorld world;
    world.WriteTable(Table(70, 41, R"({"RollCount": "seven"})"));
    const LevelTable broken = LevelTable::Load(world.assets);
    EXPECT_EQ(broken.Rows(), 0);
    // There is no nearest row to fall back on here, so RowOfFloor must cope with an empty table
    // without indexing it.
    EXPECT_EQ(broken.RowOfFloor(5).HP, 0) << "an empty table gives an empty row";
    EXPECT_TRUE(world.log.Has(LogKind::Error, "row 42 (floor 42)"));

    // A null asset database is treated like an unreadable table: an error is logged and an empty
    // table returned, with no exception.
    const LevelTable none = LevelTable::Load(nullptr);
    EXPECT_EQ(none.Rows(), 0);
    EXPECT_TRUE(world.log.Has(LogKind::Error, "Brimvault.json: not a file in the asset folder"));

    world.WriteTable(Table(70, 3, R"({"Map": "Maps/nowhere", "Monster": "Monsters/slime", "HP": 9, "RollCount": 5})"));
    // Drops the lines of the two failed loads, so that the count of warnings below is that of this
    // load alone.
    world.log.lines.clear();
    EXPECT_EQ(LevelTable::Load(world.assets).Rows(), 70);
    const auto warnings = world.log.Texts(LogKind::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Brimvault.json: row 4 (floor 4): map \"Maps/nowhere\" not found", 0), 0u) << warnings[0];
}

// Unlike Load, which goes on with an empty table, loading the scene must fail. The message has to
// carry the file, row, key and value through the change of exception type.
TEST(LevelTableTest, BrokenTableStopsTheMainSceneFromLoading) {
    FlowWorld world;
    world.WriteTable(Table(70, 41, R"({"RollCount": "seven"})"));
    Engine& engine = world.MakeEngine();
    try {
        world.loader->LoadScene("Main", engine);
        FAIL() << "the scene loaded";
    } catch (const LoadError& e) {
        const std::string m = e.what();
        EXPECT_NE(m.find("Brimvault.json"), std::string::npos) << m;
        EXPECT_NE(m.find("row 42 (floor 42)"), std::string::npos) << m;
        EXPECT_NE(m.find("\"RollCount\""), std::string::npos) << m;
        EXPECT_NE(m.find("\"seven\""), std::string::npos) << m;
    }
    EXPECT_TRUE(world.loader->FatalError().has_value()) << "the front end stops on this with status 3";
    // The failed load must not leave a game manager registered for later code to find.
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST(LevelTableTest, MissingTableStopsTheMainSceneFromLoading) {
    FlowWorld world;
    fs::remove(world.assetsDir / "Brimvault.json");
    Engine& engine = world.MakeEngine();
    EXPECT_THROW(world.loader->LoadScene("Main", engine), LoadError);
    // Asserted because the next check dereferences the optional, which must not be done while it
    // is empty.
    ASSERT_TRUE(world.loader->FatalError().has_value());
    EXPECT_NE(world.loader->FatalError()->find("Brimvault.json: no such file in the asset folder"), std::string::npos)
        << *world.loader->FatalError();
}

}  // namespace
}  // namespace bv
