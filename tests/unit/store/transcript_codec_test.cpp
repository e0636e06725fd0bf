#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/json_codec.h"

namespace orilo {
namespace {

std::string items(const std::string& list) {
    return R"({"items":[)" + list + "]}";
}

struct Case {
    const char* name;
    std::string json;
    std::function<void(const Transcript&)> check;  // empty: the read must fail
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class TranscriptReader : public testing::TestWithParam<Case> {};

TEST_P(TranscriptReader, ReadsOrRefuses) {
    const Case& c = GetParam();
    auto result = decode_transcript(c.json);
    if (!c.check) {
        EXPECT_FALSE(result.ok()) << c.json;
        return;
    }
    ASSERT_TRUE(result.ok()) << c.json << "\n" << result.error().message;
    c.check(result.value());
}

const Item& only(const Transcript& got) {
    EXPECT_EQ(got.items.size(), 1u);
    return got.items.at(0);
}

template <typename T>
const T& only_as(const Transcript& got) {
    const T* v = only(got).template get_if<T>();
    EXPECT_NE(v, nullptr);
    static const T empty{};
    return v ? *v : empty;
}

const std::string kTool = R"("kind":"tool","call_id":"c","tool":"Read","target":"a.txt")";

INSTANTIATE_TEST_SUITE_P(
    Rules, TranscriptReader,
    testing::Values(
        Case{"empty_object", "{}", [](const Transcript& got) { EXPECT_TRUE(got.items.empty()); }},
        Case{"empty_items", items(""),
             [](const Transcript& got) { EXPECT_TRUE(got.items.empty()); }},
        Case{"items_null", R"({"items":null})", nullptr},
        Case{"items_object", R"({"items":{}})", nullptr},
        Case{"items_twice", R"({"items":[],"items":[]})", nullptr},
        Case{"unknown_member", R"({"version":2,"items":[]})",
             [](const Transcript& got) { EXPECT_TRUE(got.items.empty()); }},
        // kind
        Case{"kind_last", items(R"({"text":"hi","at":5,"kind":"user"})"),
             [](const Transcript& got) {
                 EXPECT_EQ(only_as<Item::User>(got), (Item::User{"hi", 5}));
             }},
        Case{"kind_capital", items(R"({"kind":"User","text":"hi"})"), nullptr},
        Case{"kind_unknown", items(R"({"kind":"system","text":"hi"})"), nullptr},
        Case{"kind_missing", items(R"({"text":"hi"})"), nullptr},
        Case{"kind_twice", items(R"({"kind":"user","text":"hi","kind":"user"})"), nullptr},
        Case{"kind_number", items(R"({"kind":0,"text":"hi"})"), nullptr},
        Case{"kind_enum_object", items(R"({"kind":{"user":null},"text":"hi"})"), nullptr},
        // Missing members
        Case{"user_without_at", items(R"({"kind":"user","text":"hi"})"),
             [](const Transcript& got) { EXPECT_EQ(only_as<Item::User>(got).at, 0u); }},
        Case{"user_without_text", items(R"({"kind":"user","at":1})"), nullptr},
        Case{"tool_without_output_and_detail", items("{" + kTool + R"(,"status":"running"})"),
             [](const Transcript& got) {
                 const auto& tool = only_as<Item::Tool>(got);
                 EXPECT_EQ(tool.status, ToolStatus::Running);
                 EXPECT_EQ(tool.output, "");
                 EXPECT_EQ(tool.detail, "");
             }},
        Case{"tool_without_status", items("{" + kTool + "}"), nullptr},
        Case{
            "approval_without_detail",
            items(R"({"kind":"approval","call_id":"c","tool":"t","target":"x","state":"pending"})"),
            nullptr},
        Case{
            "approval_complete",
            items(
                R"({"kind":"approval","call_id":"c","tool":"t","target":"x","detail":"d","state":"allowed_all"})"),
            [](const Transcript& got) {
                EXPECT_EQ(only_as<Item::Approval>(got).state, ApprovalState::AllowedAll);
            }},
        Case{"notice_without_level", items(R"({"kind":"notice","text":"Stopped."})"), nullptr},
        Case{"thinking", items(R"({"kind":"thinking","text":"hmm"})"),
             [](const Transcript& got) { EXPECT_EQ(only_as<Item::Thinking>(got).text, "hmm"); }},
        // Nulls and types
        Case{"at_null", items(R"({"kind":"user","text":"hi","at":null})"), nullptr},
        Case{"output_null", items("{" + kTool + R"(,"status":"done","output":null})"), nullptr},
        Case{"text_null", items(R"({"kind":"thinking","text":null})"), nullptr},
        Case{"at_negative", items(R"({"kind":"user","text":"hi","at":-1})"), nullptr},
        Case{"at_fraction", items(R"({"kind":"user","text":"hi","at":1.0})"), nullptr},
        Case{"at_exponent", items(R"({"kind":"user","text":"hi","at":1e3})"), nullptr},
        Case{"at_max", items(R"({"kind":"assistant","text":"a","at":18446744073709551615})"),
             [](const Transcript& got) {
                 EXPECT_EQ(only_as<Item::Assistant>(got).at, 18446744073709551615u);
             }},
        Case{"text_number", items(R"({"kind":"thinking","text":1})"), nullptr},
        // Enumerations
        Case{"status_wrong_case", items("{" + kTool + R"(,"status":"Done"})"), nullptr},
        Case{"status_other_word", items("{" + kTool + R"(,"status":"complete"})"), nullptr},
        Case{"status_number", items("{" + kTool + R"(,"status":2})"), nullptr},
        Case{"status_object_null", items("{" + kTool + R"(,"status":{"done":null}})"),
             [](const Transcript& got) {
                 EXPECT_EQ(only_as<Item::Tool>(got).status, ToolStatus::Done);
             }},
        Case{"status_object_empty_object", items("{" + kTool + R"(,"status":{"denied":{}}})"),
             [](const Transcript& got) {
                 EXPECT_EQ(only_as<Item::Tool>(got).status, ToolStatus::Denied);
             }},
        Case{"status_object_full_object", items("{" + kTool + R"(,"status":{"done":{"a":1}}})"),
             nullptr},
        Case{"status_object_two_members",
             items("{" + kTool + R"(,"status":{"done":null,"failed":null}})"), nullptr},
        Case{"status_object_unknown", items("{" + kTool + R"(,"status":{"finished":null}})"),
             nullptr},
        Case{"status_array", items("{" + kTool + R"(,"status":["done"]})"), nullptr},
        Case{"level_error", items(R"({"kind":"notice","text":"x","level":"error"})"),
             [](const Transcript& got) {
                 EXPECT_EQ(only_as<Item::Notice>(got).level, NoticeLevel::Error);
             }},
        // Duplicates and unknown members
        Case{"duplicate_field", items(R"({"kind":"user","text":"a","text":"b"})"), nullptr},
        Case{"extra_member", items(R"({"kind":"user","text":"a","id":{"x":[1,2]}})"),
             [](const Transcript& got) { EXPECT_EQ(only_as<Item::User>(got).text, "a"); }},
        Case{"other_kinds_field_is_skipped",
             items(R"({"kind":"user","text":"a","level":[1],"status":{"x":1}})"),
             [](const Transcript& got) { EXPECT_EQ(only_as<Item::User>(got).text, "a"); }},
        // Array forms
        Case{"transcript_array", R"([[{"kind":"thinking","text":"t"}]])",
             [](const Transcript& got) { EXPECT_EQ(only_as<Item::Thinking>(got).text, "t"); }},
        Case{"transcript_empty_array", "[]",
             [](const Transcript& got) { EXPECT_TRUE(got.items.empty()); }},
        Case{"transcript_array_surplus", "[[],[]]", nullptr},
        Case{"item_array", items(R"(["tool","c","Read","a.txt",{"done":null}])"),
             [](const Transcript& got) {
                 EXPECT_EQ(only_as<Item::Tool>(got),
                           (Item::Tool{"c", "Read", "a.txt", ToolStatus::Done, "", ""}));
             }},
        Case{"item_array_user_without_at", items(R"(["user","hi"])"),
             [](const Transcript& got) {
                 EXPECT_EQ(only_as<Item::User>(got), (Item::User{"hi", 0}));
             }},
        Case{"item_array_missing_text", items(R"(["user"])"), nullptr},
        Case{"item_array_surplus", items(R"(["user","hi",1,2])"), nullptr},
        Case{"item_array_null", items(R"(["user","hi",null])"), nullptr},
        Case{"item_array_kind_unknown", items(R"(["system","hi"])"), nullptr},
        Case{"item_array_empty", items("[]"), nullptr},
        Case{"item_not_object", items("\"user\""), nullptr},
        // One bad item fails the file
        Case{"ten_good_one_bad", items([] {
                 std::string s;
                 for (int i = 0; i < 10; ++i)
                     s += R"({"kind":"user","text":"ok"},)";
                 return s + R"({"kind":"user"})";
             }()),
             nullptr},
        Case{"byte_order_mark", "\xEF\xBB\xBF{}", nullptr},
        Case{"trailing_garbage", "{} []", nullptr},
        Case{"nul_then_not_utf8", std::string("{}\0\xFF", 4), nullptr}),
    [](const testing::TestParamInfo<Case>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(TranscriptWriter, LayoutLeavesOutZeroAtAndWritesEmptyTexts) {
    Transcript t;
    t.items = {Item::User{"hi", 0},
               Item::Assistant{"**a**", 7},
               Item::Thinking{""},
               Item::Tool{"c", "Read", "a.txt", ToolStatus::Failed, "", ""},
               Item::Approval{"c", "Read", "a.txt", "d", ApprovalState::Expired},
               Item::Notice{"Stopped.", NoticeLevel::Info}};
    const std::string expected = R"({
  "items": [
    {
      "kind": "user",
      "text": "hi"
    },
    {
      "kind": "assistant",
      "text": "**a**",
      "at": 7
    },
    {
      "kind": "thinking",
      "text": ""
    },
    {
      "kind": "tool",
      "call_id": "c",
      "tool": "Read",
      "target": "a.txt",
      "status": "failed",
      "output": "",
      "detail": ""
    },
    {
      "kind": "approval",
      "call_id": "c",
      "tool": "Read",
      "target": "a.txt",
      "detail": "d",
      "state": "expired"
    },
    {
      "kind": "notice",
      "text": "Stopped.",
      "level": "info"
    }
  ]
})";
    const std::string written = encode_transcript(t);
    EXPECT_EQ(written, expected);
    auto back = decode_transcript(written);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back.value(), t);
    EXPECT_EQ(encode_transcript(back.value()), written);
}

TEST(TranscriptWriter, EmptyTranscript) {
    EXPECT_EQ(encode_transcript(Transcript{}), "{\n  \"items\": []\n}");
}

TEST(TranscriptWriter, ExtraMemberIsGoneAfterTheNextSave) {
    auto read = decode_transcript(items(R"({"kind":"user","text":"a","id":"x"})"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(encode_transcript(read.value()).find("\"id\""), std::string::npos);
}

}  // namespace
}  // namespace orilo
