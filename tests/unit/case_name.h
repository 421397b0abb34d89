// Readable names for parameterised cases that stay the same from build to
// build: the case as its PrintTo writes it, letters, digits and underscores
// kept, a minus written "m" and every other character "_".
#pragma once
#include <gtest/gtest.h>

#include <ctype.h>

#include <string>

inline std::string CaseNameFromText(const std::string& text)
{
    std::string name;
    for (char c : text) {
        if (isalnum((unsigned char)c) || c == '_')
            name += c;
        else if (c == '-')
            name += 'm';
        else
            name += '_';
    }
    return name.empty() ? "empty" : name;
}

struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const
    {
        return CaseNameFromText(::testing::PrintToString(info.param));
    }
};
