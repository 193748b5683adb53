#pragma once
// Recipe arithmetic: an entree's nutrition per serving from its lines.
