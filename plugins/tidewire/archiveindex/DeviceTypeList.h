#pragma once
// The device types of later formats: pairs of a three-character IDCode (the start of a serial number) and
// the model label shown for it, read from "Config/DeviceType.xml" in the program's folder:
//
//   <DeviceTypes>
//     <DeviceType><IDCode>Q4L</IDCode><Label>Q4S</Label></DeviceType>
//   </DeviceTypes>
//
// The root's first "DeviceType" element and every element that follows it, whatever its name, is one type;
// the root's name does not matter. Texts are Windows-1252. A type without an IDCode or a Label text is left
// out. When a code is listed twice, the later label counts.
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDeviceTypeList
{
public:
    struct DeviceType
    {
        QString idCode;
        QString label;

        bool operator==(const DeviceType&) const = default;
    };

    // Replaces the list by the file's; false (the list left as it was) when the file cannot be read or is
    // not well-formed XML.
    bool Load(const QString& path);
    bool LoadText(const std::string& xmlText);

    // The label of an IDCode given as UTF-8.
    std::optional<QString> FindLabel(std::string_view idCode) const;

    // Every type in file order, repeated codes included.
    const std::vector<DeviceType>& Types() const { return m_types; }

private:
    std::vector<DeviceType> m_types;
    std::map<QString, QString> m_labels;
};

// The list's place beside the program: `programFolder` + "/Config/DeviceType.xml".
QString DeviceTypeListPath(const QString& programFolder);
