/*
 * Looks up save-file table entries by scanning kRMSFiles in order, comparing exact, case-sensitive
 * names.
 */
#include "game/core/saves/rms_files.h"

namespace nomzo {

const RMSFileInfo* FindRMSFile(std::string_view name) {
    for (const RMSFileInfo* info : kRMSFiles) {
        if (info->fileName == name || info->objectName == name) return info;
    }
    return nullptr;
}

}  // namespace nomzo
