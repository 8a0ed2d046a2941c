// Icon resources: each holds several square images (32-bit colour with alpha) of different
// sizes, in the icon file layout (a directory of entries, each image stored as PNG).
#pragma once

#include "platform/base/resources.h"

#include <QImage>

/// The image of `size` × `size` pixels from the icon `id`, found through the resource chain:
/// the entry of that size, else the nearest larger one scaled down, else the largest; null
/// when the icon is missing or unreadable.
[[nodiscard]] QImage LoadIconImage(unsigned id, int size);
