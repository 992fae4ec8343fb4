#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Misuse.h"

namespace engine {
namespace {

struct Case {
    std::string text;
    std::string quoted;
    std::string line;
};

class MessageTextTest : public testing::TestWithParam<Case> {};

// Whatever a name holds, a message that shows it stays one printable line of UTF-8.
TEST_P(MessageTextTest, EscapesWhatWouldBreakTheLine) {
    EXPECT_EQ(Quote(GetParam().text), GetParam().quoted);
    EXPECT_EQ(OneLine(GetParam().text), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageTextTest,
    testing::Values(Case{"swatch-red", "'swatch-red'", "swatch-red"},
                    Case{"swatch\nred", R"('swatch\nred')", R"(swatch\nred)"},
                    Case{"a\tb\rc", R"('a\tb\rc')", R"(a\tb\rc)"},
                    Case{"\x1b[31m\x7f", R"('\x1b[31m\x7f')", R"(\x1b[31m\x7f)"},
                    Case{"it's a\\b", R"('it\'s a\\b')", R"(it's a\b)"},
                    Case{"\xc3\xa9t\xc3\xa9 \xe2\x9c\x82", "'\xc3\xa9t\xc3\xa9 \xe2\x9c\x82'",
                         "\xc3\xa9t\xc3\xa9 \xe2\x9c\x82"},
                    // Stray, truncated, overlong and surrogate sequences are bytes, not text.
                    Case{"\xff\xfe", R"('\xff\xfe')", R"(\xff\xfe)"},
                    Case{"a\xc3", R"('a\xc3')", R"(a\xc3)"},
                    Case{"\xc0\xaf", R"('\xc0\xaf')", R"(\xc0\xaf)"},
                    Case{"\xed\xa0\x80", R"('\xed\xa0\x80')", R"(\xed\xa0\x80)"},
                    Case{std::string("a\0b", 3), R"('a\x00b')", R"(a\x00b)"},
                    // Well formed, yet a control or a line break to a terminal.
                    Case{"a\xc2\x85"
                         "b\xe2\x80\xa8",
                         R"('a\xc2\x85b\xe2\x80\xa8')", R"(a\xc2\x85b\xe2\x80\xa8)"}));

struct Skein {};

TEST(TypeNameTest, NamesATypeWithoutNamespacesOrTheDefaultAllocator) {
    EXPECT_EQ(TypeName<Skein>(), "Skein");
    EXPECT_EQ(TypeName<std::vector<Skein>>(), "vector<Skein>");
    EXPECT_EQ(TypeName<std::vector<std::vector<int>>>(), "vector<vector<int>>");
}

}  // namespace
}  // namespace engine
