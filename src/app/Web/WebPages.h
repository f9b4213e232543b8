#pragma once

#include "app/Web/PageViews.h"
#include "platform/Web/WebStoreData.h"

namespace brindlet {

// The web module's page views together with the website data stores they live in.
class WebPages : public PageViews, public WebStoreData {};

} // namespace brindlet
