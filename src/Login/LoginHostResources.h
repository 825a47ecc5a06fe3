#pragma once
// Images and style sheets of the log-in window host, its startup page and
// the pages that are still simple. Safe to call any number of times.

void initLoginHostResources();
