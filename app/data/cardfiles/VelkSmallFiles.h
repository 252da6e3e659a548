#pragma once
// The card's event, log and operation files. Their readers exist with their record units; nothing opens them.
#include "app/data/cardfiles/MemFileMapping.h"

namespace VelkFile {

class CVelkEvtFile : public CMemFileMapping
{
public:
    CVelkEvtFile() : CMemFileMapping(32) {}
};

class CVelkLogFile : public CMemFileMapping
{
public:
    CVelkLogFile() : CMemFileMapping(256) {}
};

class CVelkOprFile : public CMemFileMapping
{
public:
    CVelkOprFile() : CMemFileMapping(16) {}
};

}  // namespace VelkFile
