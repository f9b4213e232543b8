#pragma once

#include "core/Values/SettingEnum.h"

namespace brindlet {

// Whether a transfer or drop moves its items or copies them.
enum class TransferKind { move, copy };

template <> struct SettingEnumCases<TransferKind> {
    static constexpr const char* typeName = "TransferKind";
    static constexpr std::array cases{
        std::pair{TransferKind::move, "move"},
        std::pair{TransferKind::copy, "copy"},
    };
};

} // namespace brindlet
