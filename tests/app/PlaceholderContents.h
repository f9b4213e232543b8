#pragma once

#include "Columns/ColumnContent.h"
#include "Columns/ColumnID.h"
#include "Columns/ColumnInfo.h"
#include "Columns/PlaceholderContent.h"
#include "Columns/PlaceholderView.h"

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
