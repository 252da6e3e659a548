#pragma once
// The program's printer: the printer and page that the page set-up command chose (kept on the application
// object), where every print job starts. Before a page set-up the system's default printer is used.
class QPrinter;

// Sets `printer` to the program's printer and page, when the page set-up chose them.
void ApplyProgramPrinter(QPrinter& printer);
