#pragma once
// What a print job tells the view that prints it, page by page (the classic print-information record).
#include "platform/draw/GdiTypes.h"

struct PrintInfo
{
    bool preview = false;         // the pages go to the print preview
    bool direct = false;          // printed without the print dialog
    int minPage = 1;
    int maxPage = 0;              // 0 until the view has planned its pages
    int fromPage = 1;             // the pages the user chose (0: all of them)
    int toPage = 0;
    int currentPage = 1;
    bool continuePrinting = true; // the view clears it to end the job
    platform::RECT rectDraw{};    // the printable area of the page in device pixels
};
