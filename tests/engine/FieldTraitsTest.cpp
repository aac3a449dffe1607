/*
 * Loads and dumps whole numbers and lists through FieldTraits, checking the range of each width,
 * the text of a refusal and the form written back. Read parses text into a fresh value and turns a
 * LoadError into nullopt, so that a refusal can be compared like a value. It hands the load a
 * NoContext, which throws if an object or an asset is asked for. Written goes the other way and
 * returns the Json that a dump filled in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/scene/FieldTraits.h"

namespace bv {
namespace {

/// Whole numbers need nothing of the file beyond the value.
class NoContext : public LoadContext {
public:
    SceneObject& ResolveObject(const std::string& path) override { throw LoadError("no object '" + path + "'"); }
    AssetDatabase& Assets() override { throw LoadError("no assets"); }
};

/// The value a field of type T takes from `text`, or nothing when the load is refused.
template <class T>
std::optional<T> Read(const std::string& text) {
    NoContext ctx;
    T v{};
    try {
        FieldTraits<T>::Load(v, Json::parse(text), ctx);
    } catch (const LoadError&) {
        return std::nullopt;
    }
    return v;
}

template <class T>
Json Written(const T& v) {
    Json out;
    FieldTraits<T>::Dump(v, out);
    return out;
}

// Each width takes exactly its own range; the parser gives non-negative numbers as unsigned
// and negative ones as signed, so both halves of every range are read.
TEST(FieldTraitsTest, WholeNumbersTakeExactlyTheRangeOfTheFieldType) {
    EXPECT_EQ(Read<std::int8_t>("-128"), std::int8_t{-128});
    EXPECT_EQ(Read<std::int8_t>("127"), std::int8_t{127});
    EXPECT_EQ(Read<std::int8_t>("-129"), std::nullopt);
    EXPECT_EQ(Read<std::int8_t>("128"), std::nullopt);

    EXPECT_EQ(Read<std::uint8_t>("255"), std::uint8_t{255});
    EXPECT_EQ(Read<std::uint8_t>("256"), std::nullopt);
    EXPECT_EQ(Read<std::uint8_t>("-1"), std::nullopt);

    EXPECT_EQ(Read<std::int64_t>("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(Read<std::int64_t>("9223372036854775807"), INT64_MAX);
    // One past INT64_MAX still fits the parser's unsigned type, so the range check has to refuse
    // it; a plain cast would wrap it to INT64_MIN.
    EXPECT_EQ(Read<std::int64_t>("9223372036854775808"), std::nullopt);

    EXPECT_EQ(Read<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    // Cast without a check, -1 would become the very maximum accepted above.
    EXPECT_EQ(Read<std::uint64_t>("-1"), std::nullopt);

    // A fraction is refused and not cut down to 1, and true is not taken as 1.
    for (const char* notWhole : {"1.5", "\"3\"", "true", "null", "[1]"}) {
        SCOPED_TRACE(notWhole);
        EXPECT_EQ(Read<int>(notWhole), std::nullopt);
        EXPECT_EQ(Read<unsigned>(notWhole), std::nullopt);
    }
}

TEST(FieldTraitsTest, WholeNumbersAreDumpedAsTheKindOfNumberTheyAre) {
    EXPECT_TRUE(Written(std::int8_t{-128}).is_number_integer());
    EXPECT_FALSE(Written(std::int8_t{-128}).is_number_unsigned());
    EXPECT_EQ(Written(std::int8_t{-128}).dump(), "-128");
    EXPECT_TRUE(Written(UINT64_MAX).is_number_unsigned());
    EXPECT_EQ(Written(UINT64_MAX).dump(), "18446744073709551615");
    EXPECT_EQ(Written(INT64_MIN).dump(), "-9223372036854775808");
}

TEST(FieldTraitsTest, ListsNameTheItemThatIsWrongAndDumpInOrder) {
    NoContext ctx;
    // Starts with an item, so the later load of [3, 1, 2] also shows that old items are replaced,
    // not added to.
    std::vector<int> v{7};
    try {
        FieldTraits<std::vector<int>>::Load(v, Json::parse(R"([1, 2, "three"])"), ctx);
        FAIL() << "a string was taken as a whole number";
    } catch (const LoadError& e) {
        // Items are counted from zero: "three" is the third, hence item 2.
        EXPECT_EQ(std::string(e.what()), "item 2: expected a whole number, found the string \"three\"");
    }
    EXPECT_THROW(FieldTraits<std::vector<int>>::Load(v, Json::parse("{}"), ctx), LoadError);

    FieldTraits<std::vector<int>>::Load(v, Json::parse("[3, 1, 2]"), ctx);
    EXPECT_EQ(v, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Written(std::vector<std::vector<int>>{{1}, {}, {2, 3}}).dump(), "[[1],[],[2,3]]");
    EXPECT_EQ(Written(std::vector<int>{}).dump(), "[]");
}

}  // namespace
}  // namespace bv
