// Files, folders and DAT paths: the platform-free rules behind the application's whole-file
// reading, DAT paths, file-id resolution and registry search.
#pragma once

#include <cstdint>
#include <string>

#include "model/dat_item.h"
#include "model/file_table.h"

namespace datpath {

// The registry entry that the game's launcher writes.
static const char* const GAME_REGISTRY_KEY = "SOFTWARE\\PlayOnline\\InstallFolder";
static const char* const GAME_REGISTRY_VALUE = "0001";
// Registry value types, as numbered by the platform.
constexpr uint32_t REGISTRY_TYPE_SZ = 1;
constexpr uint32_t REGISTRY_TYPE_EXPAND_SZ = 2;

static const char* const GAME_NOT_FOUND_TEXT =
    "The viewer cannot find Final Fantasy XI installed. If the viewer is placed in the FFXI "
    "folder, it will operate without problem.";
static const char* const GAME_NOT_FOUND_CAPTION = "Error";

// One or more of the characters 0-9 and nothing else.
bool IsDecimalDigits(const std::string& text);

// The DAT path of an entry by its ROM set: 0 gives the empty text, 2 the "ROM2\" tree, 100 the
// original-DAT folder, every other value the "ROM\" tree. Texts are joined without inserting
// separators. Folder or file texts that are not plain decimal numbers give the empty text, so
// such an entry fails like a missing file and never names a path outside its tree.
std::string MakeDatPath(const CDAT_ITEM& item, const std::string& gameFolder,
                        const std::string& originalDatFolder);

// Fills folder and file from fileId: tried under ROM set 2, then 1; the entry keeps the ROM
// set of the last try. Returns the result of the last try.
bool ResolveItemFile(const CFILE_TABLE& table, CDAT_ITEM& item);

// fileId := the id of the entry's ROM set, folder and file, or -1 when the folder or file text
// is not a non-negative decimal number within the table's folder (0-511) and file (0-127)
// ranges, or no id matches.
void ResolveItemFileId(const CFILE_TABLE& table, CDAT_ITEM& item);

// The game folder from the registry value "0001": only text types are accepted; the text is
// built from the returned length and ends at the first NUL inside it. False when the value is
// not usable (the caller then shows GAME_NOT_FOUND_TEXT and uses the program folder).
bool RegistryValueToFolder(uint32_t type, const void* data, uint32_t size, std::string& folder);

}  // namespace datpath
