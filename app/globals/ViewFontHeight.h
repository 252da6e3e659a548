#pragma once
// The height of the daily and detail views' text font for a language command. Chinese (the first language)
// names a face whose cell is its em, drawn 12 pixels to the em; the installed CJK face adds a leading to its
// cell, so its height is given as the em itself (a negative height). The other languages have a cell of 15.
constexpr int ViewFontHeight(int languageCommand)
{
    constexpr int kChineseCommand = 50501;
    return languageCommand == kChineseCommand ? -12 : 15;
}
