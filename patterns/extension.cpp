#include "patterns/extension.h"

std::string WithExtension(const std::string &name, const std::string &extension)
{
    return name + extension;
}
