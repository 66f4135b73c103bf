#pragma once

// The steps of a store made in place, in order: a worker told to stop at one
// is killed there (store_worker.cpp).
enum class InPlaceStep {
    JournalWritten, // the old content is in the journal, on disk; the file is untouched
    HalfRewritten, // half of the new content is written over the old
    Rewritten, // the new content is on disk; the journal still holds the old
    JournalEmptied, // the journal is emptied, not yet removed
};
