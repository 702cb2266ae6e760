// The handlers of the keyword pass that do more than set one switch.
//
// Each takes the session and returns how the pass goes on. A handler sets
// settings and requests in the run state, or acts at once (reading a file,
// asking for values); the steps after the pass read what it set.
//
// The handlers are grouped as below, one file a group:
//   distance_handlers.cpp, relate_handler.cpp   distances, correlations, requests, relational data
//   switch_handlers.cpp                          switches and graph lines
//   result_handlers.cpp                          results, saving, deleting
//   restore_handler.cpp                          restoring both data files
//   time_handlers.cpp                            time, aggregation, copying variables
//   histogram_handlers.cpp                       histograms of distances, correlations, variables
//   memory_handlers.cpp                          capacities, freeing, the debug listings
#pragma once

#include "session/session.h"

namespace quor {

// Distances, correlations, requests and relational data.
Flow handle_relate(Session& s);
Flow handle_do(Session& s);
Flow clear_error_flag(Session& s);
Flow handle_defaults(Session& s);
Flow handle_flat_or_geo(Session& s);
Flow handle_exit(Session& s);
Flow handle_file(Session& s);
Flow handle_differ(Session& s);
Flow handle_corr(Session& s);
Flow handle_social(Session& s);
Flow handle_cartesian(Session& s);
Flow handle_hamming(Session& s);
Flow handle_permute(Session& s);
Flow handle_dist(Session& s);
Flow handle_outside(Session& s);

// Switches and graph lines.
Flow handle_keep(Session& s);
Flow handle_drop(Session& s);
Flow handle_replot(Session& s);
Flow handle_bare(Session& s);
Flow handle_collapse(Session& s);
Flow handle_nocollapse(Session& s);
// NOW without COLLAPSE on its line: it says that it counts only beside COLLAPSE.
Flow handle_now(Session& s);
Flow handle_noshow(Session& s);

// Results, saving, deleting and restoring.
Flow handle_results(Session& s);
Flow handle_noresults(Session& s);
Flow handle_regress(Session& s);
Flow handle_wipe(Session& s);
Flow handle_save(Session& s);
Flow handle_delete(Session& s);
Flow handle_restore(Session& s);

// Time, aggregation and copying variables.
Flow handle_time(Session& s);
Flow handle_notime(Session& s);
Flow handle_move(Session& s);
Flow handle_nomove(Session& s);
Flow handle_aggregate(Session& s);
Flow handle_individual(Session& s);
Flow handle_forget(Session& s);
Flow handle_port(Session& s);

// Histograms, memory, freeing and the diagnostic listings.
Flow handle_disthist_or_corrhist(Session& s);
Flow handle_debug(Session& s);
Flow handle_nodebug(Session& s);
Flow handle_histogram(Session& s);
Flow handle_memory(Session& s);
Flow handle_free(Session& s);

}  // namespace quor
