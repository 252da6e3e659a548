#pragma once
// Reading one of the program's XML files (language files, the plug-in list, the menu files) into a
// TinyXML document. The file is read through Qt, so a path with any characters works.
#include <QString>

#include <memory>
#include <string>

class TiXmlDocument;
class TiXmlElement;

enum class XmlReadOutcome { Read, Missing, Malformed };

struct XmlFile
{
    XmlReadOutcome outcome = XmlReadOutcome::Missing;
    std::shared_ptr<TiXmlDocument> document;  // set when read

    const TiXmlElement* Root() const;
};

// Element texts keep their white space exactly as written: the switch is global to the reader and stays
// off for every later reading in the process.
void KeepXmlWhiteSpace();

// The parsed file: Missing when it cannot be read, Malformed when it is not well-formed XML or has no
// root element (nothing of it is used then).
XmlFile ReadXmlFile(const QString& path);

// Texts of the reader as it hands them out: null stays empty.
std::string XmlText(const char* text);
