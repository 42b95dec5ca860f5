#pragma once
// The stand-ins for the outside services the game talks to (ad mediation, analytics, attribution, social, and
// the clients added beside them). They behave like the real clients do, so every ad and reporting path can be
// played, tested and measured on this machine. This layer uses the engine only; nothing above it.
//
// How a stand-in plugs in (follow the mediation client, sdk/Mediation.h):
//   1. It is an engine::EngineSystem with a static Current() (Engine::Current().System<X>()): one per engine,
//      so every test's fresh engine gets fresh clients.
//   2. Every public call goes to the CallRecorder first (client name, call name, arguments as text).
//   3. Answers never come inside the call that caused them: post them to the CallbackQueue, which delivers them
//      in the engine's routine step of a later frame (after the given real-time delay).
//   4. Events the game subscribes to are SdkEvent<...>: a handler is added with its owner, removed with
//      RemoveOwner(owner) when the manager is destroyed, and skipped once the owner is gone anyway.
//   5. What it simulates (fill, latency, failures ...) is a plain settings struct with defaults, handed over by
//      Configure(settings). The app reads it from its own section of assets/data/sdk_simulation.json
//      (app/content/SdkSimulation.h: a reader for the section in its own file, one line in the section list).
//      Random outcomes come from Simulation::Current().Stream("<section>"): a stream per section, seeded from the
//      game's seed, so a run repeats and a new draw in one client never shifts another.
//   6. A full-screen ad is drawn by FullScreenOverlay::Current().Show(...): above everything, with a countdown
//      and a close button; it takes the fingers and sends the game its pause / focus notices.
//   7. Whatever a person may want to read later goes through a JsonLinesFile in the data folder (analytics and
//      attribution do); tests and in-memory runs set no file.
#include "sdk/CallRecorder.h"
#include "sdk/CallbackQueue.h"
#include "sdk/FullScreenOverlay.h"
#include "sdk/SdkEvent.h"
#include "sdk/Simulation.h"
