#pragma once

#include "app/Columns/ColumnContent.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/PlaceholderContent.h"
#include "app/Columns/PlaceholderView.h"
#include "core/Columns/ColumnID.h"

#include <QHash>
#include <memory>

namespace brindlet::test {

// Placeholder contents made on first use and kept, as the application controller keeps them.
struct PlaceholderContents {
    QHash<ColumnID, std::shared_ptr<ColumnContent>> made;

    std::shared_ptr<ColumnContent> operator()(const ColumnID& id) {
        if (!made.contains(id)) {
            const ColumnInfo info = ColumnInfo::of(id);
            made.insert(id, std::make_shared<PlaceholderContent>(
                                info.title, new PlaceholderView(info.symbol, info.title, {})));
        }
        return made.value(id);
    }
};

} // namespace brindlet::test
