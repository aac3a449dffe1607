#include "engine/assets/JsonData.h"

#include <vector>

namespace bv {

namespace {

/// Builds the document from the parser's events, with the checks on the way in: the parser
/// itself never recurses, so no text can exhaust the stack before the depth check.
class CheckedBuilder {
public:
    explicit CheckedBuilder(const std::string& file) : file_(file) {}

    Json result;

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& k) {
        Json& object = *open_.back();
        if (object.contains(k)) Fail("the key \"" + k + "\" appears twice in one object");
        key_ = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
        // The reader's own overflow check (a number past a double's range).
        if (e.id == kNumberOverflow) Fail("the number " + token + " is too large");
        // The library's text opens with its own tag; "at line L, column C: ..." is what helps.
        std::string what = e.what();
        if (auto at = what.find(" at line "); at != std::string::npos) what = what.substr(at + 1);
        Fail("not valid JSON " + what);
    }

private:
    static constexpr int kNumberOverflow = 406;

    [[noreturn]] void Fail(const std::string& problem) const { throw LoadError(file_ + ": " + problem); }

    /// Places a value where the document is (as the root, the next array item or the value
    /// of the last key) and returns where it went.
    Json* Place(Json&& v) {
        if (open_.empty()) {
            result = std::move(v);
            return &result;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        return &(parent[key_] = std::move(v));
    }
    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Json&& container) {
        if (static_cast<int>(open_.size()) >= kMaxJsonDepth)
            Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        open_.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }

    const std::string& file_;
    std::vector<Json*> open_;
    std::string key_;
};

}  // namespace

Json ParseJsonData(std::string_view text, const std::string& file) {
    CheckedBuilder builder(file);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return std::move(builder.result);
}

}  // namespace bv
