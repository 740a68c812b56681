#pragma once

#include <string>

#include <gtest/gtest.h>

// The name a parameterised case goes by in gtest's list and ctest's: the `name` of its table row.
struct CaseName {
    template <typename Row> std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return info.param.name;
    }
};
