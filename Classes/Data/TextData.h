#pragma once

#include <string>

// One row of "Data/Text.json": a message the panels show.
struct TextData {
    int iIndex = 0;
    std::string strText;  // UTF-8
};
