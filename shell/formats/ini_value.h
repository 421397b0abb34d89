// An INI value's text and the registry value it stands for: "dword:N" a
// 4-byte number, "hex:0a,ff" bytes, anything else text.
#pragma once

#include <string>

#include "app/registry.h"

// The value's type and data (text with its terminator, or the bytes); why
// it is not understood, or nullptr.
const char* ParseIniValue(const std::string& value, RegistryType* type, std::string* data);

// The value as the file shows it, on one line.
std::string IniValueShown(RegistryType type, const std::string& data);
