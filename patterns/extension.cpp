#include "patterns/extension.h"

std::string WithExtension(const std::string &name, const std::string &extension)
{
    // A "." before the last "/" belongs to a folder's name, not to the file's.
    const auto dot = name.find_last_of('.');
    const auto slash = name.find_last_of('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || slash < dot);
    if (hasExtension && name.compare(dot, std::string::npos, extension) == 0)
        return name;
    return name + extension;
}
