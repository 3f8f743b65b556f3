// The renderers of the report model (ReportModel.h), one a file:
//   text  for a person at a console: what was compared, the differences in
//         groups with both sides and their lines, the counts;
//   csv   one record a line for scripts (below);
//   json  one UTF-8 document for programs (JsonReport.cpp);
//   html  one self-contained page for a browser (HtmlReport.cpp).
// Every format lists the differences in the groups' order, the most
// telling first: whole folder trees, changed and missing files, changed
// values, missing keys and values, then what the customer has in addition
// (trees, files, keys, values), moved files, files read on one side only,
// and unreadable registry records without a match; for several customers,
// the most widespread first within each group.
//
// The records' columns (a header line names them):
//   class      changed, moved, missing, extra, not-comparable, unreadable
//   item       file, tree, key, value, record
//   where      shared, install, components (the file's tree) or registry
//   path       files: the path below the tree's root; keys, values and
//              records: the key's path below the branch's key
//   name       a value's name as written (@ or in double quotes)
//   ref_line   then ref_path, ref_size, ref_md5, ref_data: the reference's
//              side: the line, the full path (file, tree root or key), a
//              file's size and digest, a value's data as written on one line
//              or an unreadable record's comment
//   cust_line  then cust_path, cust_size, cust_md5, cust_data: the same for
//              the customer's side
// A side without the item leaves its columns empty. Fields holding a comma,
// a double quote or a line end are quoted, their double quotes doubled.
// With several customers every record starts with two columns more:
// customer (as given) and customers (how many have the difference), one
// record for each customer that has it.
#pragma once

#include "compare/CodePage.h"
#include "compare/ReportModel.h"

#include <string>

void WriteTextReport(const ReportModel& model, std::string& out);
void WriteCsvReport(const ReportModel& model, std::string& out);
void WriteJsonReport(const ReportModel& model, const CUtf8Converter& converter, std::string& out);
void WriteHtmlReport(const ReportModel& model, const CUtf8Converter& converter, std::string& out);

// The same for a single comparison.
inline void WriteTextReport(const ReportInput& input, std::string& out) { WriteTextReport(BuildReport(input), out); }
inline void WriteCsvReport(const ReportInput& input, std::string& out) { WriteCsvReport(BuildReport(input), out); }
inline size_t DifferenceCount(const ReportInput& input) { return DifferenceCount(BuildReport(input)); }
