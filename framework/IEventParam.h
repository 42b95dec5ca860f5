#pragma once
// Marker base of the dispatcher's event records. Records are small values passed by copy, so the marker has no
// virtual members: a record stays a plain value type and is never deleted through this base.

struct IEventParam {};
