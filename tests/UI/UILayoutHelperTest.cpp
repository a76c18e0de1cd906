/*
 * Has the layout helper break texts to a width and takes the result apart again. Lines holding a
 * space are measured in the text's own style, and the lines are joined once more to show that no
 * word was lost, doubled or moved.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/UILayoutHelper.h"
#include "engine/text/TextRasterizer.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

// An empty text gives no line at all, and a break at the very end adds no empty one.
std::vector<std::string> Lines(const std::string& strText) {
    std::vector<std::string> vecLines;
    std::stringstream oIn(strText);
    for (std::string strLine; std::getline(oIn, strLine);)
        vecLines.push_back(strLine);
    return vecLines;
}

class UILayoutHelperTest : public EngineFixture {};

TEST_F(UILayoutHelperTest, WrappedLinesFitTheWidthAndKeepEveryWord) {
    // Created without content: it lends the helper its font and size, while the words come from
    // the cases.
    engine::ui::Text* poText = engine::ui::Text::create("", "DFFN_Y8.TTC", 36.0f);
    struct Case {
        std::string strText;
        float fWidth;
        std::vector<std::string> vecLines;  // empty: only check the widths and the words
    };
    const Case aCases[] = {
        {"The master of the crypt. Neither thorn nor flame can touch him.", 520.0f, {}},
        {"Short", 520.0f, {"Short"}},
        {"", 520.0f, {}},
        // A word wider than a line keeps a line of its own; given breaks stay.
        {"a Supercalifragilistic b", 120.0f, {"a", "Supercalifragilistic", "b"}},
        {"one\ntwo three", 520.0f, {"one", "two three"}},
    };
    for (const Case& roCase : aCases) {
        std::string strWrapped = UILayoutHelper::WrapText(poText, roCase.strText, roCase.fWidth);
        std::vector<std::string> vecLines = Lines(strWrapped);
        // The empty text has an empty list too, so it is judged by the joined words alone.
        if (!roCase.vecLines.empty()) {
            EXPECT_EQ(vecLines, roCase.vecLines) << roCase.strText;
        }
        std::string strJoined;
        for (const std::string& strLine : vecLines) {
            // A line with a space could have been broken further, so it has to fit. A single word
            // may be wider, as in the case with a width of 120.
            if (strLine.find(' ') != std::string::npos) {
                EXPECT_LE(engine::TextRasterizer::measure(poText->getStyle(), strLine).width,
                          roCase.fWidth)
                    << strLine;
            }
            strJoined += (strJoined.empty() ? "" : " ") + strLine;
        }
        std::string strExpected = roCase.strText;
        // Breaks given in the input count as spaces here, so "one\ntwo three" is compared as "one
        // two three".
        for (char& rcChar : strExpected)
            if (rcChar == '\n')
                rcChar = ' ';
        EXPECT_EQ(strJoined, strExpected);
    }
    // The long sentence needs three lines at 36 points in 520.
    EXPECT_EQ(Lines(UILayoutHelper::WrapText(poText, aCases[0].strText, 520.0f)).size(), 3u);
}

}  // namespace
