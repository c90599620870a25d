#pragma once

// The back ends a program on this machine keeps its data and reaches the network with: settings
// in SQLite files (eng::SqliteBackend) and HTTP through libcurl (eng::CurlTransport). The one
// place that names them; the runner and the test programs call it before anything opens the
// store or the HTTP client. Drawing and sound need a window and a device, so the runner opens
// those itself. Game thread, at program start.
void installDesktopBackends();
