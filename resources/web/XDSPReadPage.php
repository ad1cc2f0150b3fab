<?php
/*
 * Web control pages: reads the values of every parameter of one page.
 * cgi/XDSPReadPage.php?PAGE=<page index> answers DSP_DATA with one DSP
 * element per parameter, or an ERROR element.
 */
require_once __DIR__ . '/XLogin.php';

$page = XrequestNumber('PAGE', 0, 65535);
XsessionStart(true);
if (!XpageIndexAllowed((int) $page))
    XanswerError('Page not available');

$lines = XrunProgram([__DIR__ . '/../../bin/php_interface', 'readpage', $page]);
if ($lines === null)
    XanswerError('Read failed');
header('Content-Type: text/xml; charset=utf-8');
echo '<?xml version="1.0" encoding="utf-8" ?>' . "\n<DSP_DATA>\n" . XdspElements(implode("\n", $lines), true) . '</DSP_DATA>';
