// The rule that gives saved files their extension.
#pragma once

#include <string>

// `name` itself when its extension (from its last "." with no "/" after it)
// is exactly `extension` (".life", ".bmp"), otherwise `name` + `extension`.
std::string WithExtension(const std::string &name, const std::string &extension);
