// The machine's pages for the large zeroed blocks of core/zeroed_storage.h:
// private anonymous mappings, zero until first written, given back to the
// system when released or dropped.
//
// Every program linked with the platform library takes its large blocks from
// them: platform/start/system_pages.cpp installs them before main() runs.
#pragma once

#include "core/zeroed_storage.h"

namespace quor {

const detail::PageSource& system_pages();

}  // namespace quor
