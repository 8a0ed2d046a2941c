   // $events_json (the events of the calendar's source as the page gets them, a JSON array),
   // $events_error, $calendar_name and $calendar_number are set above.
   // Kalo Calendar: the calendar's events as an iCalendar file, built from its source when a
   // subscriber's calendar application asks, each event as the page shows it.
   ini_set('display_errors', '0');

   // A TEXT value (RFC 5545 3.3.11): backslash, ";" and "," escaped, a line break as \n, other
   // control characters left out.
   function kalo_ics_text($text)
   {
      $text = str_replace(array('\\', ';', ','), array('\\\\', '\\;', '\\,'), $text);
      $text = preg_replace('/\r\n|\r|\n/', '\\n', $text);
      return preg_replace('/[\x00-\x1F\x7F]/', '', str_replace("\t", ' ', $text));
   }

   // A content line folded after at most 75 octets, never inside a character.
   function kalo_ics_line($line)
   {
      $out = '';
      $octets = 0;
      preg_match_all('/[\x00-\x7F]|[\xC0-\xFF][\x80-\xBF]*|[\x80-\xBF]/', $line, $characters);
      foreach ($characters[0] as $character)
      {
         if ($octets + strlen($character) > 75)
         {
            $out .= "\r\n ";
            $octets = 1;
         }
         $out .= $character;
         $octets += strlen($character);
      }
      return $out . "\r\n";
   }

   // A date text as the widget reads it: its day (days since 1970-01-01) and its seconds (null
   // when no time follows the date), or null when it is no date.
   function kalo_ics_moment($text)
   {
      if (!is_string($text) || !preg_match('/^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T]+(.*?))?\s*$/D', $text, $m)
         || !checkdate((int) $m[2], (int) $m[3], (int) $m[1]))
      {
         return null;
      }
      $day = intdiv(gmmktime(0, 0, 0, (int) $m[2], (int) $m[3], (int) $m[1]), 86400);
      $seconds = null;
      if (isset($m[4]) && preg_match('/^(\d{1,2}):(\d{2})(?::(\d{2}))?$/D', $m[4], $t)
         && (int) $t[1] <= 23 && (int) $t[2] <= 59 && (int) ($t[3] ?? 0) <= 59)
      {
         $seconds = (int) $t[1] * 3600 + (int) $t[2] * 60 + (int) ($t[3] ?? 0);
      }
      return array($day, $seconds);
   }

   function kalo_ics_date($day)
   {
      return gmdate('Ymd', $day * 86400);
   }

   function kalo_ics_time($day, $seconds)
   {
      return gmdate('Ymd\THis', $day * 86400 + $seconds);
   }

   // The rule as the widget reads it, its UNTIL of the start's kind (a date for an all-day event,
   // else a local time, a date's being the end of its day); empty for no rule the widget reads.
   function kalo_ics_rule($text, $all_day)
   {
      $rule = strtoupper(trim($text));
      if (strncmp($rule, 'RRULE:', 6) === 0)
      {
         $rule = substr($rule, 6);
      }
      $parts = array();
      $frequency = false;
      foreach (explode(';', $rule) as $part)
      {
         if (!preg_match('/^(FREQ|UNTIL|COUNT|INTERVAL|BYSECOND|BYMINUTE|BYHOUR|BYDAY|BYMONTHDAY|BYYEARDAY'
            . '|BYWEEKNO|BYMONTH|BYSETPOS|WKST|RSCALE|SKIP)=([A-Z0-9,+-]+)$/D', $part, $m))
         {
            return '';
         }
         $value = $m[2];
         if ($m[1] === 'FREQ')
         {
            if (!in_array($value, array('SECONDLY', 'MINUTELY', 'HOURLY', 'DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY'), true))
            {
               return '';
            }
            $frequency = true;
         }
         if ($m[1] === 'UNTIL')
         {
            if (!preg_match('/^\d{8}/', $value))
            {
               return '';
            }
            $value = preg_replace('/Z$/D', '', $value);
            $value = $all_day ? substr($value, 0, 8) : (strlen($value) === 8 ? $value . 'T235959' : $value);
         }
         $parts[] = $m[1] . '=' . $value;
      }
      return $frequency ? implode(';', $parts) : '';
   }

   $events = json_decode($events_json, true);
   if (!is_array($events))
   {
      $events = array();
   }
   // A source that gave nothing because it failed is not an empty calendar: the subscribers'
   // applications keep what they have and ask again.
   if ($events_error !== '' && count($events) === 0)
   {
      http_response_code(503);
      header('Retry-After: 600');
      header('Cache-Control: no-store');
      exit;
   }
   $stamp = gmdate('Ymd\THis\Z');
   $lines = array('BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Kalo Calendar//EN', 'CALSCALE:GREGORIAN',
      'METHOD:PUBLISH', 'X-WR-CALNAME:' . kalo_ics_text($calendar_name), 'NAME:' . kalo_ics_text($calendar_name),
      'REFRESH-INTERVAL;VALUE=DURATION:PT1H', 'X-PUBLISHED-TTL:PT1H');
   $seen = array();
   foreach ($events as $event)
   {
      if (!is_array($event))
      {
         continue;
      }
      $date = $event['date'] ?? '';
      $start = kalo_ics_moment(is_array($date) ? ($date[0] ?? '') : $date);
      if ($start === null)
      {
         continue;
      }
      // The end as the widget reads it: an end before the start is none.
      $end = is_array($date) ? kalo_ics_moment($date[1] ?? '') : null;
      if ($end !== null && ($end[0] < $start[0]
         || ($end[0] === $start[0] && $end[1] !== null && $start[1] !== null && $end[1] < $start[1])))
      {
         $end = null;
      }
      $last = $end === null ? $start[0] : $end[0];
      $end_timed = $end !== null && $end[1] !== null;
      $all_day = $start[1] === null && !$end_timed;
      $name = is_string($event['name'] ?? null) ? $event['name'] : '';
      $url = is_string($event['url'] ?? null) ? $event['url'] : '';
      $rrule = is_string($event['rrule'] ?? null) ? $event['rrule'] : '';
      $exdate = $event['exdate'] ?? '';

      // The UID names the event by what it is, so that it stays when others come or go.
      $fingerprint = hash('fnv1a64', $calendar_number . "\x1F" . json_encode(array($name, $date, $url, $rrule, $exdate,
         $event['color'] ?? ''), JSON_INVALID_UTF8_SUBSTITUTE));
      $seen[$fingerprint] = ($seen[$fingerprint] ?? 0) + 1;
      $lines[] = 'BEGIN:VEVENT';
      $lines[] = 'UID:kalo-' . $fingerprint . ($seen[$fingerprint] > 1 ? '-' . $seen[$fingerprint] : '');
      $lines[] = 'DTSTAMP:' . $stamp;
      if ($all_day)
      {
         $lines[] = 'DTSTART;VALUE=DATE:' . kalo_ics_date($start[0]);
         $lines[] = 'DTEND;VALUE=DATE:' . kalo_ics_date($last + 1);
      }
      else
      {
         $lines[] = 'DTSTART:' . kalo_ics_time($start[0], $start[1] ?? 0);
         if ($end_timed || $last > $start[0])
         {
            $lines[] = 'DTEND:' . ($end_timed ? kalo_ics_time($last, $end[1]) : kalo_ics_time($last + 1, 0));
         }
      }
      $rule = kalo_ics_rule($rrule, $all_day);
      if ($rule !== '')
      {
         $lines[] = 'RRULE:' . $rule;
         $excluded = array();
         foreach (is_array($exdate) ? $exdate : array($exdate) as $texts)
         {
            foreach (is_string($texts) ? explode(',', $texts) : array() as $text)
            {
               $day = kalo_ics_moment($text);
               if ($day !== null)
               {
                  $excluded[] = $all_day ? kalo_ics_date($day[0]) : kalo_ics_time($day[0], $start[1] ?? 0);
               }
            }
         }
         if (count($excluded) > 0)
         {
            $lines[] = ($all_day ? 'EXDATE;VALUE=DATE:' : 'EXDATE:') . implode(',', $excluded);
         }
      }
      $lines[] = 'SUMMARY:' . kalo_ics_text($name);
      if (preg_match('/^https?:\/\//i', $url) && !preg_match('/[\x00-\x20\x7F]/', $url))
      {
         $lines[] = 'URL:' . $url;
      }
      $lines[] = 'END:VEVENT';
   }
   $lines[] = 'END:VCALENDAR';
   $body = implode('', array_map('kalo_ics_line', $lines));

   // The same events give the same tag whenever they are built, the stamps aside.
   $etag = '"' . hash('fnv1a64', preg_replace('/^DTSTAMP:.*\r\n/m', '', $body)) . '"';
   header('Content-Type: text/calendar; charset=utf-8');
   header('Cache-Control: max-age=3600');
   header('ETag: ' . $etag);
   header('X-Content-Type-Options: nosniff');
   if (trim($_SERVER['HTTP_IF_NONE_MATCH'] ?? '') === $etag)
   {
      http_response_code(304);
      exit;
   }
   header('Content-Length: ' . strlen($body));
   echo $body;
