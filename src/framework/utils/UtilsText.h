#pragma once
// Utils: see Utils.h.

namespace Utils {}
