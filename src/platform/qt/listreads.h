#pragma once

namespace cantalo {

// When a folder list reads its folder first: at once on construction, or
// only when its reads are released (a window that sets the path and the
// pattern before it shows, and so reads each folder once).
enum class FirstRead { Now, Held };

} // namespace cantalo
