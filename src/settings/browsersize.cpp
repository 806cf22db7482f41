/*
 * Binds the two fields of BrowserSize to their keys in one constant table, which the read and the
 * write both pass on, so the two cannot disagree on keys or order.
 */
#include "settings/browsersize.h"

#include "settings/settingskeys.h"

#include <array>

namespace cantalo {

namespace {

using settings::AsSingle;
using settings::Row;
using settings::SettingRow;

// The default texts repeat the member initialisers in browsersize.h, 8055 and 5535; change both
// places together.
constexpr std::array<SettingRow<BrowserSize>, 2> kBrowserRows = {
    Row<BrowserSize, AsSingle, &BrowserSize::width>(settings::kBrowserWidth,
                                                    "8055"),
    Row<BrowserSize, AsSingle, &BrowserSize::height>(settings::kBrowserHeight,
                                                     "5535"),
};

constexpr settings::SettingsSection<BrowserSize> kBrowserSection{
    settings::kBrowser, kBrowserRows};

} // namespace

const settings::SettingsSection<BrowserSize> &BrowserSection() {
  return kBrowserSection;
}

ReadFailures ReadBrowserSize(const SettingsBacking &store, BrowserSize &size) {
  return settings::ReadSection(store, kBrowserSection, size);
}

Outcome WriteBrowserSize(SettingsBacking &store, const BrowserSize &size) {
  return settings::WriteSection(store, kBrowserSection, size);
}

} // namespace cantalo
